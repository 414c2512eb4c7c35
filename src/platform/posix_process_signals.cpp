#include "platform/posix_process_signals.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/recovery_file.h"

namespace talvo {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSlots = 32;
// A slot being filled in: taken, its settings not yet readable.
constexpr int kClaiming = -2;

// A serial line to put back into its settings.
struct RestoreSlot {
    std::atomic<int> fd{-1};
    termios settings{};
};

// What the handlers reach: plain storage and lock-free atomics only.
struct HandlerState {
    std::atomic<bool> installed{false};
    std::atomic<TerminalSignalHandler> terminal{nullptr};
    std::atomic<EndSignalHandler> deferred{nullptr};
    RestoreSlot slots[kSlots];
    struct sigaction previous[NSIG] {};
};
HandlerState handlers;

void tellTerminal(TerminalSignal what) {
    if (const TerminalSignalHandler handler = handlers.terminal.load()) handler(what);
}

bool endSignal(int sig) {
    for (int end : kEndSignals)
        if (sig == end) return true;
    return false;
}

bool deferrable(int sig) {
    return sig == SIGINT || sig == SIGTERM || sig == SIGHUP;
}

void onEnd(int sig, siginfo_t* info, void* context) {
    if (deferrable(sig)) {
        if (const EndSignalHandler handler = handlers.deferred.exchange(nullptr)) {
            const int savedErrno = errno;
            handler(sig);
            errno = savedErrno;
            return;
        }
    }
    // The work not saved goes to its file first, before the terminal is given back, so that it
    // is there when the shell's prompt is. Not after a crash: what the program holds may be
    // what broke.
    const RecoveryWrite recovery = endSignal(sig) ? writeRecoveryFile() : RecoveryWrite::nothing;
    tellTerminal(TerminalSignal::end);
    for (RestoreSlot& slot : handlers.slots) {
        const int fd = slot.fd.load(std::memory_order_acquire);
        if (fd < 0) continue;
        ::tcsetattr(fd, TCSANOW, &slot.settings);
        ::ioctl(fd, TIOCNXCL);
    }
    tellRecoveryFile(recovery);
    const struct sigaction& before = handlers.previous[sig];
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction != nullptr) before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    }
    // End by the signal itself: it is delivered once this handler returns (a fault again when
    // its instruction runs again).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void setHandler(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, previous);
}

void onStop(int) {
    const int savedErrno = errno;
    tellTerminal(TerminalSignal::stop);
    // Stop here, as the default action would: the signal is blocked while its handler runs, so
    // it is let through once the default action is back.
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Continued: ready for the next stop, and the terminal taken again.
    setHandler(SIGTSTP, onStop, 0, nullptr);
    tellTerminal(TerminalSignal::resume);
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    tellTerminal(TerminalSignal::continued);
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    tellTerminal(TerminalSignal::resize);
    errno = savedErrno;
}

void setEnding(int sig, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_sigaction = onEnd;
    ::sigemptyset(&action.sa_mask);
    // One ending at a time: a second end signal waits for the first to finish.
    for (int other : kEndSignals)
        ::sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_SIGINFO;
    ::sigaction(sig, &action, previous);
}

bool ignored(int sig) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

void install() {
    if (handlers.installed.exchange(true)) return;
    for (int sig : kEndSignals)
        if (!ignored(sig)) setEnding(sig, &handlers.previous[sig]);
    for (int sig : kCrashSignals)
        setEnding(sig, &handlers.previous[sig]);
    if (!ignored(SIGTSTP)) setHandler(SIGTSTP, onStop, 0, nullptr);
    setHandler(SIGCONT, onContinue, SA_RESTART, nullptr);
    setHandler(SIGWINCH, onResize, SA_RESTART, nullptr);
}

}  // namespace

void ignoreBrokenPipe() {
    ::signal(SIGPIPE, SIG_IGN);
}

void ignoreFileSizeLimit() {
    ::signal(SIGXFSZ, SIG_IGN);
}

void ignoreBackgroundRead() {
    ::signal(SIGTTIN, SIG_IGN);
}

void defaultWriteSignals() {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
}

int restoreOnSignal(int fd, const termios& settings) {
    install();
    for (int i = 0; i < kSlots; ++i) {
        RestoreSlot& slot = handlers.slots[i];
        // Taken first, then filled in, then made visible to the handler.
        int expected = -1;
        if (!slot.fd.compare_exchange_strong(expected, kClaiming, std::memory_order_acquire))
            continue;
        slot.settings = settings;
        slot.fd.store(fd, std::memory_order_release);
        return i;
    }
    return -1;
}

void stopRestoreOnSignal(int slot) {
    if (slot >= 0 && slot < kSlots) handlers.slots[slot].fd.store(-1, std::memory_order_release);
}

void endByHangUp() {
    install();
    // Also where SIGHUP was ignored from the start: without its terminal the program can do
    // nothing more, and would otherwise sleep for ever.
    if (ignored(SIGHUP)) setEnding(SIGHUP, nullptr);
    sigset_t hangUp;
    ::sigemptyset(&hangUp);
    ::sigaddset(&hangUp, SIGHUP);
    ::sigprocmask(SIG_UNBLOCK, &hangUp, nullptr);
    ::raise(SIGHUP);
    ::_exit(128 + SIGHUP);  // not reached: the handler ends the program by the signal
}

void deferEndSignals(EndSignalHandler handler) {
    install();
    handlers.deferred.store(handler);
}

void endBySignal(int sig) {
    handlers.deferred.store(nullptr);
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    // Still here: the program was started with the signal ignored.
    std::_Exit(128 + sig);
}

std::string signalName(int sig) {
    switch (sig) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return sig > 0 ? "signal " + std::to_string(sig) : std::string();
    }
}

void handleTerminalSignals(TerminalSignalHandler handler) {
    install();
    handlers.terminal.store(handler);
}

}  // namespace talvo
