/*
 * Puts a terminal into the program's modes and takes it out again, from ordinary calls and from
 * signal handlers alike. The handlers get no object, so what they need sits in one process-wide
 * record, which take() fills and giveBack() releases. Its active flag decides whether a signal
 * touches the terminal: lend() and giveBack() clear it, takeBack() raises it again. News comes
 * back as a flag and a byte in a pipe: the holder waits on wakeFd(), calls woken(), then news().
 */
#include "platform/terminal_owner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/process_signals.h"

namespace talvo {
namespace {

using terminal::TerminalUse;

// The held terminal as the signal handlers reach it: plain storage and lock-free atomics.
struct HeldTerminal {
    std::atomic<bool> owned{false};   // a TerminalOwner has it
    std::atomic<bool> active{false};  // in the program's modes: neither lent nor given back
    std::atomic<bool> kitty{false};   // the kitty flags are pushed
    std::atomic<bool> meta{false};    // xterm's meta-sends-escape is set
    std::atomic<bool> resized{false};
    std::atomic<bool> redraw{false};
    TerminalUse use = TerminalUse::fullScreen;
    int in = -1;
    int out = -1;
    termios saved{};
    termios program{};
    int wakeRead = -1;
    int wakeWrite = -1;
};
HeldTerminal held;

// Safe in a signal handler.
void writeRaw(std::string_view bytes) {
    // A short write goes on with the rest. Any error but EINTR ends the loop, EAGAIN included:
    // unlike TerminalOwner::write, this does not wait for room.
    while (!bytes.empty()) {
        const ssize_t written = ::write(held.out, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Undoes enterTerminal() in reverse order: what was switched on last goes off first, and the saved
// settings return after the sequences are written.
void leaveTerminal(int when) {
    if (held.meta.load()) writeRaw(terminal::kMetaSendsEscapeOff);
    if (held.kitty.load()) writeRaw(terminal::kKittyPop);
    writeRaw(terminal::leaveModes(held.use));
    ::tcsetattr(held.in, when, &held.saved);
}

void enterTerminal(int when) {
    ::tcsetattr(held.in, when, &held.program);
    writeRaw(terminal::enterModes(held.use));
    if (held.kitty.load()) writeRaw(terminal::kKittyPush);
    if (held.meta.load()) writeRaw(terminal::kMetaSendsEscapeOn);
}

void wake() {
    // The pipe does not block. When it is full the byte is dropped, but the holder wakes all the
    // same, since the pipe is already readable.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(held.wakeWrite, &byte, 1);
}

void onTerminalSignal(TerminalSignal what) {
    switch (what) {
        case TerminalSignal::end:
            // The exchange lets only one caller do the leaving: a giveBack() or second signal
            // after this finds the flag down and writes nothing.
            if (held.active.exchange(false)) leaveTerminal(TCSANOW);
            break;
        case TerminalSignal::stop:
            // Active stays up through the stop, which is how resume knows to enter the modes
            // again.
            if (held.active.load()) leaveTerminal(TCSANOW);
            break;
        case TerminalSignal::resume:
            if (held.active.load()) {
                enterTerminal(TCSANOW);
                held.redraw = true;
                wake();
            }
            break;
        case TerminalSignal::continued:
            // Also after a stop from outside (SIGSTOP): the shell may have changed the settings
            // and written over the screen.
            if (held.active.load()) {
                ::tcsetattr(held.in, TCSANOW, &held.program);
                held.redraw = true;
                wake();
            }
            break;
        case TerminalSignal::resize:
            // Flag first, byte second, so that a holder woken by the byte finds the news. A resize
            // is noted even while the terminal is lent.
            held.resized = true;
            wake();
            break;
    }
}

}  // namespace

termios programSettings(const termios& saved, TerminalUse use, TerminalInput input) {
    termios program = saved;
    if (input == TerminalInput::keys) {
        program.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // With VMIN and VTIME both 0, a read returns at once, empty when no key is waiting.
        program.c_cc[VMIN] = 0;
    } else {
        ::cfmakeraw(&program);
        if (use == TerminalUse::keyboardOnly) program.c_oflag |= OPOST | ONLCR;
        program.c_cc[VMIN] = 1;
    }
    program.c_cc[VTIME] = 0;
    return program;
}

bool TerminalOwner::take(int in, int out, TerminalUse use, TerminalInput input) {
    if (holds_ || held.owned.exchange(true)) return false;
    termios saved{};
    int wake[2] = {-1, -1};
    // The pipe is made last, so a failure anywhere in this chain leaves no descriptor to close.
    if (::isatty(in) != 1 || ::isatty(out) != 1 || ::tcgetattr(in, &saved) != 0 ||
        ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        held.owned = false;
        return false;
    }
    held.use = use;
    held.in = in;
    held.out = out;
    held.saved = saved;
    held.program = programSettings(saved, use, input);
    held.wakeRead = wake[0];
    held.wakeWrite = wake[1];
    held.kitty = false;
    held.meta = false;
    held.resized = false;
    held.redraw = false;
    if (::tcsetattr(in, input == TerminalInput::raw ? TCSAFLUSH : TCSANOW, &held.program) != 0) {
        ::close(wake[0]);
        ::close(wake[1]);
        held.owned = false;
        return false;
    }
    // Raised before the modes are written, so that a signal ending the program in between still
    // undoes them.
    held.active = true;
    handleTerminalSignals(onTerminalSignal);
    writeRaw(terminal::enterModes(use));
    holds_ = true;
    lent_ = false;
    return true;
}

void TerminalOwner::giveBack() {
    if (!holds_) return;
    if (held.active.exchange(false)) leaveTerminal(TCSAFLUSH);
    // The handler goes before the pipe is closed; otherwise wake() could write to a descriptor
    // number already in use for something else.
    handleTerminalSignals(nullptr);
    ::close(held.wakeRead);
    ::close(held.wakeWrite);
    held.wakeRead = held.wakeWrite = -1;
    held.owned = false;
    holds_ = false;
}

void TerminalOwner::pushKittyFlags() {
    // While the terminal is lent only the flag is set; takeBack() then pushes the flags through
    // enterTerminal().
    if (!holds_ || held.kitty.exchange(true)) return;
    if (!lent_) writeRaw(terminal::kKittyPush);
}

void TerminalOwner::setMetaSendsEscape() {
    if (!holds_ || held.meta.exchange(true)) return;
    if (!lent_) writeRaw(terminal::kMetaSendsEscapeOn);
}

void TerminalOwner::lend() {
    if (!holds_ || lent_) return;
    lent_ = true;
    if (held.active.exchange(false)) leaveTerminal(TCSAFLUSH);
}

void TerminalOwner::takeBack() {
    if (!holds_ || !lent_) return;
    lent_ = false;
    held.active = true;
    enterTerminal(TCSAFLUSH);
}

bool TerminalOwner::write(std::string_view bytes) const {
    if (!holds_) return true;
    while (!bytes.empty()) {
        const ssize_t written = ::write(held.out, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            // A terminal opened without blocking: wait until it takes more.
            pollfd room{held.out, POLLOUT, 0};
            ::poll(&room, 1, 100);
            continue;
        }
        if (written < 0 && errno == EIO) return false;
        // False is kept for a hang-up: other errors drop the rest of the bytes and still return
        // true.
        if (written <= 0) return true;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int TerminalOwner::wakeFd() const {
    return holds_ ? held.wakeRead : -1;
}

void TerminalOwner::woken() const {
    if (!holds_) return;
    char drain[64];
    // Reads until the non-blocking pipe is empty. Draining has to come before news(): in the other
    // order, a signal between the two would lose its byte while its flag waits unseen.
    while (::read(held.wakeRead, drain, sizeof drain) > 0) {
    }
}

TerminalNews TerminalOwner::news() {
    if (!holds_) return {};
    return {held.resized.exchange(false), held.redraw.exchange(false)};
}

}  // namespace talvo
