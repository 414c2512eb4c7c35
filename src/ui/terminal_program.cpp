// The interactive program and the check on the process's own terminal (tui/ansi_terminal.h),
// for as long as they run there.
#include <cstdio>

#include "editor/pc_key_reader.h"
#include "platform/environment.h"
#include "platform/terminal_device.h"
#include "tui/ansi_terminal.h"
#include "tui/terminal_keyboard.h"
#include "ui/check_program.h"
#include "ui/interactive_program.h"

namespace talvo {

namespace {

// Owns the terminal for as long as the program runs on it.
class TerminalProgram final : public InteractiveApplication {
  public:
    TerminalProgram(std::unique_ptr<tui::AnsiTerminal> terminal,
                    std::unique_ptr<ShiftStateSource> console)
        : terminal_(std::move(terminal)), console_(std::move(console)) {}
    ShiftStateSource* console() const { return console_.get(); }
    // A separate step after construction, because the program is given the console pointer that
    // this object owns. ui(), run() and the status line calls use program_ unchecked, so attach()
    // must come before them.
    void attach(std::unique_ptr<InteractiveProgram> program) { program_ = std::move(program); }
    ~TerminalProgram() override {
        // The program goes first because it works on the terminal's screen; stopping the terminal
        // earlier would leave it drawing on one already given back.
        program_.reset();
        terminal_->stop();
    }
    UiServices& ui() override { return program_->ui(); }
    void refreshStatusLine() override { program_->refreshStatusLine(); }
    void run() override { program_->run(); }
    void restoreStatusLine() override { program_->restoreStatusLine(); }

  private:
    // program_ is declared last, so even without the explicit reset it would be destroyed before
    // the two objects it borrows.
    std::unique_ptr<tui::AnsiTerminal> terminal_;
    std::unique_ptr<ShiftStateSource> console_;
    std::unique_ptr<InteractiveProgram> program_;
};

// The process's terminal, taken for the full screen; nullptr when there is none.
std::unique_ptr<tui::AnsiTerminal> startTerminal(Context& ctx) {
    // There are two ways to fail, no device to open or a terminal that does not start, and callers
    // see nullptr for both. A terminal that failed to start is destroyed on return.
    std::unique_ptr<TerminalDevice> device = openProcessTerminal();
    if (!device) return nullptr;
    auto terminal = std::make_unique<tui::AnsiTerminal>(ctx.clock(), std::move(device),
                                                        *ctx.platform.environment);
    if (!terminal->start()) return nullptr;
    return terminal;
}

}  // namespace

std::unique_ptr<InteractiveApplication> makeTerminalProgram(Context& ctx,
                                                            PcKeyboardBackend backend) {
    auto terminal = startTerminal(ctx);
    if (!terminal) {
        std::fputs("talvo: the interactive program needs a terminal; use /B for batch mode.\n",
                   stderr);
        return nullptr;
    }
    // Taken before the pointer is moved into the holder. The move passes on ownership and leaves
    // the terminal at the same address, so the reference stays valid.
    tui::AnsiTerminal& screen = *terminal;
    auto console = screen.consoleShiftState();
    auto holder = std::make_unique<TerminalProgram>(std::move(terminal), std::move(console));
    holder->attach(std::make_unique<InteractiveProgram>(ctx, screen, PcKeyboardFrom::terminal,
                                                        std::move(backend), holder->console()));
    return holder;
}

int runTerminalCheck(Context& ctx, PcKeyboardBackend backend) {
    KeyCheck check(ctx.setup);
    // Comes before the terminal is started: when the report cannot be written, the screen has not
    // been taken and the check ends with 1.
    if (!checkReportWritten(ctx, check)) return 1;
    const auto terminal = startTerminal(ctx);
    if (!terminal) {
        std::fputs("talvo: the check needs a terminal.\n", stderr);
        return 1;
    }
    // Declared after the terminal and before the keyboard that uses it, so destruction in reverse
    // order takes the users away first.
    const auto console = terminal->consoleShiftState();
    tui::TerminalKeyboard keys(*terminal, console.get());
    const std::unique_ptr<PcKeyboard> be = backend ? backend(keys) : nullptr;
    PcKeyboard* previous = ctx.platform.keyboard;
    ctx.platform.keyboard = be ? be.get() : &keys;
    // Built after the switch, since it binds to the keyboard the context holds at this moment: the
    // backend's when there is one, else the terminal's.
    PcKeyReader reader(*ctx.platform.keyboard);
    const int code = runCheck(ctx, *terminal, reader, check);
    // The context outlives this function, while the keyboard it was lent ends with it.
    ctx.platform.keyboard = previous;
    terminal->stop();
    return code;
}

}  // namespace talvo
