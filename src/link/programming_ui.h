// What a programming run needs from the interactive program, beyond the message boxes of
// UiServices. The application implements it; batch runs pass none (null).
#pragma once

#include <optional>
#include <string_view>

namespace talvo {

class ProgrammingUi {
  public:
    virtual ~ProgrammingUi() = default;

    // The "Send using" dialog (empty title, 32 x 11 at column 22, row 8 of the desktop): radio
    // buttons " Send using COM~1~" to " Send using COM~4~" and, when `offerKeyboard`, " Send
    // using ~K~BD" (help context 1500), buttons "O~K~" (default) and "Cancel". `preset` is the
    // button selected first, always one the dialog offers.
    // Returns the chosen button's index (0 to 4), or nullopt for Cancel or a closed dialog.
    virtual std::optional<int> choosePort(int preset, bool offerKeyboard) = 0;

    // A cmdStatusMessage (120) broadcast to the desktop carrying `text` (the status window
    // shows it).
    virtual void statusMessage(std::string_view text) = 0;

    // While word or byte n (n <= 84) goes out: DrawKey for that key's row and column with
    // colour 70h and show-information true, on the layout window's LayoutView. Called only
    // while ctx.layoutWindowOpen is set.
    virtual void markKey(int row, int column) = 0;

    // At the end of a run: draws the layout window's LayoutView, repainting every key in its
    // normal look. Called only while ctx.layoutWindowOpen is set.
    virtual void refreshLayout() = 0;

    // The program-mode wait display. Started: construct a LayoutWindow (ctx.awaitingProgramMode
    // is already set, so it takes its program-mode form), help context 0, centred, inserted
    // into the desktop. secondsLeft: the LayoutView's secondsLeft before each second. Redraw:
    // draw the LayoutView with its BlinkPhase set as given (twice a second, and once more when
    // the wait failed). Ended: destroy the window.
    virtual void programModeWaitStarted() = 0;
    virtual void programModeSecondsLeft(int seconds) = 0;
    virtual void programModeRedraw(bool blinkPhase) = 0;
    virtual void programModeWaitEnded() = 0;
};

}  // namespace talvo
