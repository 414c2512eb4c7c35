// The check of a programmed keyboard on the process's own terminal (tui/ansi_terminal.h).
#include <unistd.h>

#include <cstdio>

#include "editor/pc_key_reader.h"
#include "platform/console_shift_state.h"
#include "tui/ansi_terminal.h"
#include "tui/terminal_keyboard.h"
#include "ui/check_program.h"

namespace talvo {

int runTerminalCheck(Context& ctx, PcKeyboardBackend backend) {
    // The report is started before the terminal is taken, so a failure returns with the screen
    // untouched.
    if (!startCheckReport(ctx)) return 1;
    tui::AnsiTerminal terminal(ctx.clock());
    if (!terminal.start()) {
        std::fputs("talvo: the check needs a terminal.\n", stderr);
        return 1;
    }
    const auto console = makeConsoleShiftState(STDIN_FILENO, ctx.clock());
    tui::TerminalKeyboard keys(terminal, console.get());
    // Without a backend the terminal's own keyboard is used directly; with one, the backend is
    // built on top of it.
    const std::unique_ptr<PcKeyboard> be = backend ? backend(keys) : nullptr;
    // The context borrows a keyboard that lives in this function, so the earlier pointer must be
    // put back before returning, or it would dangle.
    PcKeyboard* previous = ctx.platform.keyboard;
    ctx.platform.keyboard = be ? be.get() : &keys;
    PcKeyReader reader(*ctx.platform.keyboard);
    const int code = runKeyCheck(ctx, terminal, reader);
    ctx.platform.keyboard = previous;
    terminal.stop();
    return code;
}

}  // namespace talvo
