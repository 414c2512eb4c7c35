// The real terminal: raw mode, the alternate screen, SGR mouse, the application keypad, Alt
// sent as an Esc prefix where the terminal names itself as xterm and, when the terminal offers
// it, the kitty keyboard protocol (the modes of platform/terminal_sequences.h); the screen is
// sent as UTF-8 with only the changed cells, erasing and repeating where the terminal can, in
// the colours it takes (told by its answers to the device-attributes and version queries and
// its TERM name). The terminal is a TerminalDevice (platform/terminal_device.h), which gives
// it back on exit, when a signal ends the program, after a crash and around a stop. A resize
// ends the wait for input at once. While the terminal is smaller than 80 x 25 it shows a notice
// instead of the screen and takes no input but Ctrl-C, which leaves the program; one that is too
// small at start is first asked to grow. A hang-up (end of file, EIO or POLLHUP on the terminal)
// ends the program as SIGHUP does, whether or not a SIGHUP comes. A console that reports its
// keys as events (the Windows console) is asked nothing; its events are queued as they come.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/terminal_device.h"
#include "tui/terminal.h"
#include "tui/terminal_profile.h"

namespace talvo::tui {

inline constexpr int kMinWidth = 80;
inline constexpr int kMinHeight = 25;

class AnsiTerminal final : public Terminal {
  public:
    // The output features follow TERM, COLORTERM, TMUX, STY and TALVO_COLORS of `environment`,
    // copies to the clipboard TALVO_CLIPBOARD.
    AnsiTerminal(Clock& clock, std::unique_ptr<TerminalDevice> device,
                 const Environment& environment, std::uint32_t escapeTimeoutMs = 50);
    ~AnsiTerminal() override;
    AnsiTerminal(const AnsiTerminal&) = delete;
    AnsiTerminal& operator=(const AnsiTerminal&) = delete;

    // Takes the terminal; false when the device is no terminal. Only one instance can
    // be started at a time. Without `fullScreen` only the input is taken (raw keys, keypad and
    // kitty keyboard), for a program that writes lines to the console and reads keys.
    [[nodiscard]] bool start(bool fullScreen = true);
    // Gives the terminal back as it was (also done by the destructor).
    void stop();

    Point size() override;
    void present(const CellBuffer& cells, const CursorState& cursor) override;
    void suspend() override;
    void resume() override;
    Clock& clock() override { return clock_; }

    // The shift state where the terminal's system tells it apart from the typed bytes (a
    // Linux virtual console); nullptr elsewhere.
    std::unique_ptr<ShiftStateSource> consoleShiftState() { return device_->shiftState(clock_); }
    // The environment the output features are chosen by (the one given by default); set before
    // start.
    void setEnvironment(TerminalEnvironment environment) { environment_ = std::move(environment); }
    // An OSC 52 copy, where TALVO_CLIPBOARD asks for it or the terminal takes it (decided at
    // the first copy).
    void copyToClipboard(std::string_view text) override;
    TerminalFeatures features() const { return encoder_.features(); }

  private:
    Woken waitForInput(std::uint32_t waitMs) override;
    // Takes in a resize or a redraw request; true when the size changed.
    bool takeNews() override;
    bool takesInput() const override { return started_; }
    // The terminal's answers are acted on here; keys are taken only while it is big enough.
    bool takeEvent(const InputEvent& e) override;
    // The events a console that reports them has sent, queued as the decoder's are.
    void takeReported();
    void writeAll(std::string_view bytes);
    void readSize();
    void setFeatures(TerminalFeatures features);
    bool tooSmall() const { return size_.x < kMinWidth || size_.y < kMinHeight; }
    void showNotice();
    // Waits a moment for the answer to the device-attributes query, which tells the features.
    void awaitAnswers();
    // A terminal too small at start is asked to grow; waits a moment for it to happen.
    void askToGrow();

    Clock& clock_;
    std::unique_ptr<TerminalDevice> device_;
    bool started_ = false;
    bool fullScreen_ = true;
    bool suspended_ = false;
    bool notice_ = false;
    bool answered_ = false;
    bool sizeStale_ = false;  // taken back from a shell: the size may have changed meanwhile
    TerminalEnvironment environment_;
    bool offersClipboard_ = false;   // the device-attributes answer lists OSC 52 copies
    std::optional<bool> clipboard_;  // copies are written (once decided)
    std::string clipboardSetting_;   // TALVO_CLIPBOARD
    Point size_{kMinWidth, kMinHeight};
    ScreenEncoder encoder_;
    CellBuffer last_;
    CursorState lastCursor_;
    std::vector<InputEvent> reported_;  // kept for its room
};

// The notice shown while the terminal is too small, in lines that fit its width; inside tmux
// it says that tmux's status line takes a row.
std::vector<std::string> smallScreenNotice(int width, int height, bool insideTmux = false);

}  // namespace talvo::tui
