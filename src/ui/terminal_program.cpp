// The interactive program on the process's own terminal (tui/ansi_terminal.h), for as long as
// it runs there.
#include <unistd.h>

#include <cstdio>

#include "platform/console_shift_state.h"
#include "tui/ansi_terminal.h"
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
    void attach(std::unique_ptr<InteractiveProgram> program) { program_ = std::move(program); }
    ~TerminalProgram() override {
        program_.reset();
        terminal_->stop();
    }
    UiServices& ui() override { return program_->ui(); }
    void refreshStatusLine() override { program_->refreshStatusLine(); }
    void run() override { program_->run(); }
    void restoreStatusLine() override { program_->restoreStatusLine(); }

  private:
    std::unique_ptr<tui::AnsiTerminal> terminal_;
    std::unique_ptr<ShiftStateSource> console_;
    std::unique_ptr<InteractiveProgram> program_;
};

}  // namespace

std::unique_ptr<InteractiveApplication> makeTerminalProgram(Context& ctx,
                                                            PcKeyboardBackend backend) {
    auto terminal = std::make_unique<tui::AnsiTerminal>(ctx.clock());
    if (!terminal->start()) {
        std::fputs("talvo: the interactive program needs a terminal; use /B for batch mode.\n",
                   stderr);
        return nullptr;
    }
    tui::AnsiTerminal& screen = *terminal;
    auto holder = std::make_unique<TerminalProgram>(
        std::move(terminal), makeConsoleShiftState(STDIN_FILENO, ctx.clock()));
    holder->attach(std::make_unique<InteractiveProgram>(ctx, screen, PcKeyboardFrom::terminal,
                                                        std::move(backend), holder->console()));
    return holder;
}

}  // namespace talvo
