// The parts of the process's signal handling (platform/process_signals.h) that the POSIX
// services themselves use: serial lines put back into their settings, the terminal's holder
// told of stops, continues and resizes, and a child's signals before it runs another program.
#pragma once

#include <termios.h>

#include "platform/process_signals.h"

namespace talvo {

// In a child about to run another program: SIGPIPE and SIGXFSZ back to their default action.
void defaultWriteSignals();

// While registered, `settings` are put back on `fd` (and its exclusive use given up) when a
// signal ends the program. Returns a slot for the unregistration, -1 when all slots are taken.
// Any thread may register and unregister.
int restoreOnSignal(int fd, const termios& settings);
void stopRestoreOnSignal(int slot);

// What a signal asks of the terminal's holder.
enum class TerminalSignal {
    end,        // the program ends: give the terminal back
    stop,       // SIGTSTP: give it back, the program stops next
    resume,     // continued after that stop: take it again
    continued,  // SIGCONT, after any stop (also SIGSTOP from outside)
    resize,     // SIGWINCH
};
// Called in a signal handler: only async-signal-safe work.
using TerminalSignalHandler = void (*)(TerminalSignal);

// Sends the terminal's signals to `handler` (nullptr: no terminal is held), the process's
// handlers installed first if they are not yet.
void handleTerminalSignals(TerminalSignalHandler handler);

}  // namespace talvo
