// The process's signals, with one set of handlers for the whole program. Writes to a closed
// pipe or past the file-size limit fail with an error (which the program reports or, where it
// may, ignores) instead of ending it. A signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) or a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) first gives back what the
// program has taken: the terminal it holds and the serial lines it has put into its own
// settings. Then the handler that was there before runs (a sanitizer's report, say), and the
// program ends by the signal. An end signal the program was started ignoring stays ignored. A
// stop (SIGTSTP) gives the terminal back first and takes it again once the program continues;
// SIGCONT and SIGWINCH are passed to the terminal's holder. An end signal (not a crash) first
// writes the recovery file the program has prepared (platform/recovery_file.h), before the
// terminal is given back.
#pragma once

#include <string>

namespace talvo {

// SIGPIPE ignored: a write to a closed pipe fails with EPIPE.
void ignoreBrokenPipe();
// SIGXFSZ ignored: a write past the file-size limit fails with EFBIG.
void ignoreFileSizeLimit();
// SIGTTIN ignored: reading the terminal from a background job fails with EIO instead of
// stopping the process.
void ignoreBackgroundRead();

// The terminal has gone (end of file, EIO or POLLHUP on it) and no SIGHUP has come, or none
// will (a session leader kept it, or the program was started ignoring it): ends the program as
// SIGHUP does, recovery file and restored serial lines included.
[[noreturn]] void endByHangUp();

// Called in a signal handler: only async-signal-safe work.
using EndSignalHandler = void (*)(int signal);
// While deferred, the first SIGINT, SIGTERM or SIGHUP does not end the program: it goes to
// `handler` (nullptr: no longer deferred), and the program ends itself by endBySignal once it
// has finished what it was doing. A second one ends the program at once, as usual.
void deferEndSignals(EndSignalHandler handler);
// Ends the program by `signal` as an end signal that nothing defers does: the terminal and the
// serial lines given back first.
[[noreturn]] void endBySignal(int signal);
// The signal's name as the system gives it ("SIGINT"), or "signal N" for one without a name
// here; empty for none (0).
std::string signalName(int signal);

}  // namespace talvo
