/*
 * Holds the process's terminal in the program's modes and puts its settings back when the program
 * ends, stops or lends it out. The shared state sits in one static record, because signal handlers
 * cannot reach an object; holds_ and lent_ are the object's own view of it. A handler that has
 * news sets a flag and writes to a pipe, which makes wait return, and news() then collects the
 * flags. take must succeed before the modes can be changed or lent, and giveBack undoes it.
 */
#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/console_shift_state.h"
#include "platform/posix_process_signals.h"

namespace talvo {
namespace {

using terminal::TerminalUse;

// The held terminal as the signal handlers reach it: plain storage and lock-free atomics.
struct HeldTerminal {
    // Claimed by exchange, so one PosixTerminal at a time can hold a terminal in the whole
    // process.
    std::atomic<bool> owned{false};   // a PosixTerminal has it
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
    while (!bytes.empty()) {
        const ssize_t written = ::write(held.out, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Undoes enterTerminal in exactly the reverse order. Signal handlers pass TCSANOW, which does not
// wait; normal code passes TCSAFLUSH, which lets output drain and discards unread input.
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
    const char byte = 1;
    // The pipe does not block, so a full one merely drops the byte; the bytes already in it wake
    // the reader just as well.
    [[maybe_unused]] const ssize_t written = ::write(held.wakeWrite, &byte, 1);
}

void onTerminalSignal(TerminalSignal what) {
    switch (what) {
        case TerminalSignal::end:
            // This, lend and giveBack all clear `active` by exchange, so only the one that finds
            // it set sends the leaving sequences.
            if (held.active.exchange(false)) leaveTerminal(TCSANOW);
            break;
        case TerminalSignal::stop:
            // `active` stays set through the stop, which is how the resume knows to enter the
            // modes again. For a lent terminal it is false, and neither touches the borrower's
            // settings.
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
            // Recorded even while the terminal is lent, so the new size is not missed after
            // takeBack.
            held.resized = true;
            wake();
            break;
    }
}

}  // namespace

termios programSettings(const termios& saved, TerminalUse use, TerminalInput input) {
    termios program = saved;
    if (input == TerminalInput::keys) {
        // ISIG stays as it was, so Ctrl+C can still raise a signal in this mode, while cfmakeraw
        // below turns it off.
        program.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        program.c_cc[VMIN] = 0;
    } else {
        ::cfmakeraw(&program);
        // cfmakeraw switches output processing off, after which "\n" moves down without returning
        // to the first column. With only the keyboard in use, ordinary line output goes on, so the
        // translation is put back.
        if (use == TerminalUse::keyboardOnly) program.c_oflag |= OPOST | ONLCR;
        program.c_cc[VMIN] = 1;
    }
    program.c_cc[VTIME] = 0;
    return program;
}

bool PosixTerminal::take(TerminalUse use, TerminalInput input) {
    const int in = in_;
    const int out = out_;
    // holds_ is tested first, so a second take on the same object leaves the shared claim alone.
    // The failure paths below release the claim again.
    if (holds_ || held.owned.exchange(true)) return false;
    termios saved{};
    int wake[2] = {-1, -1};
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
    // Raw input discards what was typed before the take; key input keeps it for the program to
    // read.
    if (::tcsetattr(in, input == TerminalInput::raw ? TCSAFLUSH : TCSANOW, &held.program) != 0) {
        ::close(wake[0]);
        ::close(wake[1]);
        held.owned = false;
        return false;
    }
    // Set once the plain fields are filled, because handlers trust them when they see it, and
    // before the mode sequences go out, so that a signal ending the program in between still
    // restores the terminal.
    held.active = true;
    handleTerminalSignals(onTerminalSignal);
    writeRaw(terminal::enterModes(use));
    holds_ = true;
    lent_ = false;
    return true;
}

void PosixTerminal::giveBack() {
    if (!holds_) return;
    if (held.active.exchange(false)) leaveTerminal(TCSAFLUSH);
    // The handler is detached before the pipe is closed, or a late signal could write into a
    // descriptor number already reused. The claim is released last, when the record is free for
    // another holder.
    handleTerminalSignals(nullptr);
    ::close(held.wakeRead);
    ::close(held.wakeWrite);
    held.wakeRead = held.wakeWrite = -1;
    held.owned = false;
    holds_ = false;
}

void PosixTerminal::pushKittyFlags() {
    if (!holds_ || held.kitty.exchange(true)) return;
    // While lent, only the flag is kept; enterTerminal sends the sequence at takeBack. The
    // exchange above keeps a second call from pushing twice, which the single pop would not
    // balance.
    if (!lent_) writeRaw(terminal::kKittyPush);
}

void PosixTerminal::setMetaSendsEscape() {
    if (!holds_ || held.meta.exchange(true)) return;
    if (!lent_) writeRaw(terminal::kMetaSendsEscapeOn);
}

void PosixTerminal::lend() {
    if (!holds_ || lent_) return;
    lent_ = true;
    if (held.active.exchange(false)) leaveTerminal(TCSAFLUSH);
}

void PosixTerminal::takeBack() {
    if (!holds_ || !lent_) return;
    lent_ = false;
    held.active = true;
    enterTerminal(TCSAFLUSH);
}

bool PosixTerminal::write(std::string_view bytes) {
    // False means that the terminal has gone (EIO). Output without a held terminal, or after
    // another error, is dropped and still counts as success.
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
        if (written <= 0) return true;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

TerminalWait PosixTerminal::wait(std::uint32_t timeoutMs) {
    const int wake = holds_ ? held.wakeRead : -1;
    pollfd fds[2] = {{in_, POLLIN, 0}, {wake, POLLIN, 0}};
    const int limit = timeoutMs == kWaitForever ? -1 : static_cast<int>(timeoutMs);
    const int r = ::poll(fds, wake >= 0 ? 2 : 1, limit);
    if (r < 0) return TerminalWait::woken;  // a signal came: it may have brought news
    if (r == 0) return TerminalWait::timeout;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        // Empties the pipe, so that many signals cost one wake-up; the read ends with EAGAIN
        // because the pipe does not block.
        while (::read(wake, drain, sizeof drain) > 0) {
        }
    }
    // Input wins over a wake-up whose byte has just been drained. The flags stay set, so a caller
    // should ask news() after input as well.
    if (fds[0].revents & POLLIN) return TerminalWait::input;
    // A hang-up with nothing left to read.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return TerminalWait::hungUp;
    return TerminalWait::woken;
}

std::optional<std::string> PosixTerminal::read() {
    std::string bytes;
    char buf[4096];
    for (;;) {
        pollfd there{in_, POLLIN, 0};
        // A poll with no timeout before each read keeps this from blocking, whatever VMIN is; the
        // loop gathers all that is ready.
        if (::poll(&there, 1, 0) <= 0) break;
        // A hang-up with nothing left to read.
        if (!(there.revents & POLLIN)) return std::nullopt;
        const ssize_t n = ::read(in_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // End of file or EIO: the terminal has gone.
        if (n == 0 || (n < 0 && errno != EAGAIN)) return std::nullopt;
        if (n < 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

TerminalNews PosixTerminal::news() {
    if (!holds_) return {};
    // Reading clears the flags: three resizes between two calls are reported as one.
    return {held.resized.exchange(false), held.redraw.exchange(false)};
}

std::optional<TerminalSize> PosixTerminal::size() {
    winsize ws{};
    // Some terminals report 0 columns or rows when they do not know their size; that counts as no
    // answer.
    if (::ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return std::nullopt;
    return TerminalSize{ws.ws_col, ws.ws_row};
}

// Raw input delivers Ctrl+C as a plain byte, so the signal it would have caused has to be raised
// by the program.
void PosixTerminal::interrupt() {
    ::raise(SIGINT);
}

bool PosixTerminal::linuxConsole() {
    return queryConsoleKeyboard(in_).has_value();
}

std::unique_ptr<ShiftStateSource> PosixTerminal::shiftState(Clock& clock) {
    return makeConsoleShiftState(in_, clock);
}

std::unique_ptr<TerminalDevice> openProcessTerminal() {
    return std::make_unique<PosixTerminal>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace talvo
