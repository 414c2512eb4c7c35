// What a programming run shows in the interactive program: the port dialog, the status
// window's texts, the marks on the layout window's keys and the program-mode wait display.
// The run is synchronous inside the event handler, so whatever it changes on the screen is put
// on the terminal at once.
#pragma once

#include "core/context.h"
#include "link/programming_ui.h"
#include "tui/command_set.h"

namespace talvo {

class LayoutWindow;
class TalvoApplication;

class TuiProgrammingUi final : public ProgrammingUi {
  public:
    TuiProgrammingUi(TalvoApplication& app, Context& ctx) : app_(app), ctx_(ctx) {}
    ~TuiProgrammingUi() override;

    std::optional<int> choosePort(int preset, bool offerKeyboard) override;
    void statusMessage(std::string_view text) override;
    void markKey(int row, int column) override;
    void refreshLayout() override;
    void programModeWaitStarted() override;
    void programModeSecondsLeft(int seconds) override;
    void programModeRedraw(bool blinkPhase) override;
    void programModeWaitEnded() override;

  private:
    TalvoApplication& app_;
    Context& ctx_;
    // The wait display, and what its coming and going must not change: the enabled commands
    // and the menu-bar items' marks.
    LayoutWindow* waitWindow_ = nullptr;
    tui::CommandSet savedCommands_;
    bool savedKeyboardMark_ = false;
    bool savedMsrMark_ = false;
};

}  // namespace talvo
