// The signals the program takes care of itself. Writes to a closed pipe or past the file-size
// limit fail with an error (which the program reports or, where it may, ignores) instead of
// ending it; a terminal device the program has put into its own modes (a serial line) gets its
// previous settings back when a signal ends the program.
#pragma once

#include <termios.h>

namespace talvo {

// SIGPIPE ignored: a write to a closed pipe fails with EPIPE.
void ignoreBrokenPipe();
// SIGXFSZ ignored: a write past the file-size limit fails with EFBIG.
void ignoreFileSizeLimit();
// In a child about to run another program: those two back to their default action.
void defaultWriteSignals();

// While registered, `settings` are put back on `fd` when SIGINT, SIGTERM, SIGHUP or SIGQUIT
// ends the program (a signal the program was started ignoring stays ignored); the program then
// ends by that signal. A handler that was there before runs after the restore. Returns a slot
// for the unregistration, -1 when all slots are taken.
int restoreOnSignal(int fd, const termios& settings);
void stopRestoreOnSignal(int slot);

// For a SIGTSTP handler that has given the terminal back: stops the process here, and once it
// is continued installs `handler` again for the next stop. Safe in a signal handler.
void stopHereAndRearm(void (*handler)(int));

}  // namespace talvo
