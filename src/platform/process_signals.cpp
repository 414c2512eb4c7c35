/*
 * Puts terminal settings back when an end signal arrives, and sets how a few other signals are
 * treated. Callers register a descriptor with its settings in a fixed table of slots, and the
 * first registration installs the handlers. On a signal the handler restores each occupied slot,
 * calls an earlier plain handler if there was one, and then lets the signal end the program.
 */
#include "platform/process_signals.h"

#include <signal.h>

#include <atomic>

namespace talvo {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSlots = 8;

// What the handler reaches: plain storage and lock-free atomics only.
struct Slot {
    // -1 marks a free slot. Storing the descriptor publishes the slot to the handler.
    std::atomic<int> fd{-1};
    termios settings{};
};
Slot gSlots[kSlots];
std::atomic<bool> gInstalled{false};
struct sigaction gPrevious[NSIG];

void onEndSignal(int sig) {
    for (Slot& s : gSlots) {
        const int fd = s.fd.load(std::memory_order_acquire);
        if (fd >= 0) ::tcsetattr(fd, TCSANOW, &s.settings);
    }
    const struct sigaction& before = gPrevious[sig];
    // A handler set with SA_SIGINFO takes three arguments, so it is not called through sa_handler.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL &&
        before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    }
    // End by the signal itself: it is delivered once this handler returns.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void install() {
    if (gInstalled.exchange(true)) return;
    for (int sig : kEndSignals) {
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        if (current.sa_handler == SIG_IGN && !(current.sa_flags & SA_SIGINFO)) continue;
        struct sigaction sa {};
        sa.sa_handler = onEndSignal;
        ::sigemptyset(&sa.sa_mask);
        // The other end signals stay blocked while the handler runs, so that a second one does not
        // cut into the restoring.
        for (int other : kEndSignals)
            ::sigaddset(&sa.sa_mask, other);
        ::sigaction(sig, &sa, &gPrevious[sig]);
    }
}

}  // namespace

void ignoreBrokenPipe() {
    ::signal(SIGPIPE, SIG_IGN);
}

void ignoreFileSizeLimit() {
    ::signal(SIGXFSZ, SIG_IGN);
}

void defaultWriteSignals() {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
}

// Returns the slot to hand to stopRestoreOnSignal, or -1 when all eight are taken; the settings
// are then not restored on a signal.
int restoreOnSignal(int fd, const termios& settings) {
    install();
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = gSlots[i];
        if (s.fd.load() >= 0) continue;
        // Written before the descriptor is stored, because the handler uses a slot as soon as its
        // descriptor is not negative.
        s.settings = settings;
        int expected = -1;
        if (s.fd.compare_exchange_strong(expected, fd, std::memory_order_release)) return i;
    }
    return -1;
}

void stopRestoreOnSignal(int slot) {
    // The range check lets a caller pass on the -1 of a failed registration.
    if (slot >= 0 && slot < kSlots) gSlots[slot].fd.store(-1, std::memory_order_release);
}

void stopHereAndRearm(void (*handler)(int)) {
    ::signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs: let it through, so that it stops us here.
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Reached once the program continues after the stop. The handler has to be set again because
    // the default action replaced it above.
    struct sigaction sa {};
    sa.sa_handler = handler;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
}

}  // namespace talvo
