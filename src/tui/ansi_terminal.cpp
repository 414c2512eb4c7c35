#include "tui/ansi_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/console_shift_state.h"
#include "platform/terminal_sequences.h"

namespace talvo::tui {
namespace {

constexpr const char kEnter[] =
    "\x1b[?1049h\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b=\x1b[?25l\x1b[0m\x1b[2J";
constexpr const char kLeave[] =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b>\x1b[?7h\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
// Input only (for reading keys while the console writes lines): the keypad, nothing else.
constexpr const char* kEnterInput = terminal::kKeypadApplication;
constexpr const char* kLeaveInput = terminal::kKeypadNumeric;
using terminal::kKittyPop;
using terminal::kKittyPush;

// What the signal handlers need, in storage they can reach without locks.
struct SignalState {
    std::atomic<bool> active{false};
    std::atomic<bool> kitty{false};
    bool fullScreen = true;
    int in = -1;
    int out = -1;
    termios saved{};
    termios raw{};
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> resized{false};
    std::atomic<bool> redraw{false};
    struct sigaction previous[32]{};
};
SignalState g;

constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                   SIGBUS, SIGFPE,  SIGILL, SIGABRT};

void rawWrite(const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(g.out, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

void leaveTerminal() {
    if (g.kitty.load()) rawWrite(kKittyPop, std::strlen(kKittyPop));
    if (g.fullScreen)
        rawWrite(kLeave, sizeof kLeave - 1);
    else
        rawWrite(kLeaveInput, std::strlen(kLeaveInput));
    ::tcsetattr(g.in, TCSAFLUSH, &g.saved);
}

void enterTerminal() {
    ::tcsetattr(g.in, TCSAFLUSH, &g.raw);
    if (g.fullScreen)
        rawWrite(kEnter, sizeof kEnter - 1);
    else
        rawWrite(kEnterInput, std::strlen(kEnterInput));
    if (g.kitty.load()) rawWrite(kKittyPush, std::strlen(kKittyPush));
}

void wake() {
    if (g.wakeWrite >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t w = ::write(g.wakeWrite, &b, 1);
    }
}

void onRestoreSignal(int sig) {
    if (g.active.exchange(false)) leaveTerminal();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void onStop(int) {
    const int saved = errno;
    if (g.active.load()) leaveTerminal();
    ::signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs: let it through, so that it stops us here.
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Continued: take the terminal again and have everything redrawn.
    struct sigaction sa {};
    sa.sa_handler = onStop;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    if (g.active.load()) {
        enterTerminal();
        g.redraw = true;
        wake();
    }
    errno = saved;
}

void onContinue(int) {
    const int saved = errno;
    // Stopped from outside (SIGSTOP): the shell may have changed the terminal modes.
    if (g.active.load()) {
        ::tcsetattr(g.in, TCSANOW, &g.raw);
        g.redraw = true;
        wake();
    }
    errno = saved;
}

void onResize(int) {
    const int saved = errno;
    g.resized = true;
    wake();
    errno = saved;
}

// The Linux console sends its own application-keypad sequences.
bool linuxConsole(int fd) {
    const char* term = std::getenv("TERM");
    return queryConsoleKeyboard(fd).has_value() || (term && std::strcmp(term, "linux") == 0);
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    ::sigemptyset(&sa.sa_mask);
    sa.sa_flags = (sig == SIGWINCH || sig == SIGCONT) ? SA_RESTART : 0;
    ::sigaction(sig, &sa, &g.previous[sig]);
}

}  // namespace

std::string smallScreenNotice(int width, int height) {
    std::string s = "TALVO needs an 80 x 25 terminal; this one is " + std::to_string(width) +
                    " x " + std::to_string(height) + ".";
    if (width > 0 && s.size() > static_cast<std::size_t>(width))
        s.resize(static_cast<std::size_t>(width));
    return s;
}

AnsiTerminal::AnsiTerminal(Clock& clock, int inFd, int outFd, std::uint32_t escapeTimeoutMs)
    : clock_(clock), in_(inFd), out_(outFd), decoder_(escapeTimeoutMs) {}

AnsiTerminal::~AnsiTerminal() {
    stop();
}

bool AnsiTerminal::start(bool fullScreen) {
    if (started_ || g.active.load()) return false;
    g.fullScreen = fullScreen;
    fullScreen_ = fullScreen;
    if (!::isatty(in_) || !::isatty(out_)) return false;
    if (::tcgetattr(in_, &g.saved) != 0) return false;
    g.in = in_;
    g.out = out_;
    g.raw = g.saved;
    ::cfmakeraw(&g.raw);
    if (!fullScreen) g.raw.c_oflag |= OPOST | ONLCR;  // the console's line ends stay as they are
    g.raw.c_cc[VMIN] = 1;
    g.raw.c_cc[VTIME] = 0;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    g.wakeRead = pipeFds[0];
    g.wakeWrite = pipeFds[1];
    g.kitty = false;
    g.active = true;
    for (int sig : kRestoreSignals)
        install(sig, onRestoreSignal);
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
    install(SIGWINCH, onResize);
    decoder_.setLinuxConsole(linuxConsole(in_));
    enterTerminal();
    writeAll(terminal::kKeyboardQueries);
    started_ = true;
    g.resized = true;
    encoder_.invalidate();
    return true;
}

void AnsiTerminal::stop() {
    if (!started_) return;
    started_ = false;
    if (g.active.exchange(false)) leaveTerminal();
    for (int sig : kRestoreSignals)
        ::sigaction(sig, &g.previous[sig], nullptr);
    ::sigaction(SIGTSTP, &g.previous[SIGTSTP], nullptr);
    ::sigaction(SIGCONT, &g.previous[SIGCONT], nullptr);
    ::sigaction(SIGWINCH, &g.previous[SIGWINCH], nullptr);
    ::close(g.wakeRead);
    ::close(g.wakeWrite);
    g.wakeRead = g.wakeWrite = -1;
}

void AnsiTerminal::writeAll(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(out_, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd pfd{out_, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            continue;
        }
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void AnsiTerminal::takeSignals() {
    if (g.resized.exchange(false)) {
        winsize ws{};
        if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            size_ = {ws.ws_col, ws.ws_row};
        }
        // The terminal may have moved or dropped what it showed: everything again (or the notice).
        encoder_.invalidate();
        notice_ = false;
        if (last_.width() > 0 && !suspended_) {
            writeAll("\x1b[0m\x1b[2J");
            present(last_, lastCursor_);
        }
    }
    if (g.redraw.exchange(false)) {
        encoder_.invalidate();
        notice_ = false;
        if (last_.width() > 0) present(last_, lastCursor_);
    }
}

Point AnsiTerminal::size() {
    if (started_) takeSignals();
    return size_;
}

void AnsiTerminal::present(const CellBuffer& cells, const CursorState& cursor) {
    if (!started_ || suspended_ || !fullScreen_) return;
    if (&cells != &last_) {
        last_ = cells;
        lastCursor_ = cursor;
    }
    if (size_.x < kMinWidth || size_.y < kMinHeight) {
        if (!notice_) {
            writeAll("\x1b[0m\x1b[2J\x1b[H\x1b[?25l" + smallScreenNotice(size_.x, size_.y));
            notice_ = true;
            encoder_.invalidate();
        }
        return;
    }
    if (notice_) {
        writeAll("\x1b[0m\x1b[2J");
        notice_ = false;
    }
    writeAll(encoder_.encode(cells, cursor));
}

void AnsiTerminal::readInput() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(in_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno != EAGAIN)) hungUp_ = true;
        if (n <= 0) break;
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock_.nowMs());
        pollfd pfd{in_, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN)) break;
    }
}

bool AnsiTerminal::poll(std::uint32_t timeoutMs) {
    if (!started_) return !events_.empty();
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    const std::size_t before = events_.size();
    const std::uint8_t flagsBefore = decoder_.shiftFlags();
    const std::uint8_t flags2Before = decoder_.shiftFlags2();
    for (;;) {
        takeSignals();
        decoder_.expire(clock_.nowMs());
        InputEvent e;
        while (decoder_.next(e)) {
            if (e.kind == InputKind::kittyFlags) {
                if (!decoder_.kittyMode()) {
                    decoder_.setKittyMode(true);
                    g.kitty = true;
                    writeAll(kKittyPush);
                }
            } else if (e.kind != InputKind::deviceAttributes) {
                events_.push_back(e);
            }
        }
        if (events_.size() > before) return true;
        if (decoder_.shiftFlags() != flagsBefore || decoder_.shiftFlags2() != flags2Before)
            return false;
        const std::uint64_t now = clock_.nowMs();
        if (now >= end && timeoutMs != 0) return false;
        std::uint64_t wait = end > now ? end - now : 0;
        if (const auto d = decoder_.deadline())
            wait = std::min<std::uint64_t>(wait, *d > now ? *d - now : 0);
        // After a hang-up only the wake-up pipe is waited on, so the wait still sleeps.
        pollfd fds[2] = {{hungUp_ ? -1 : in_, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
        const int r = ::poll(fds, 2, static_cast<int>(wait));
        if (r > 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(g.wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (r > 0 && (fds[0].revents & POLLIN)) readInput();
        if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN))
            return false;
        if (timeoutMs == 0 && !decoder_.pending()) {
            decoder_.expire(clock_.nowMs());
            while (decoder_.next(e))
                if (e.kind == InputKind::key || e.kind == InputKind::mouse) events_.push_back(e);
            return events_.size() > before;
        }
    }
}

void AnsiTerminal::suspend() {
    if (!started_ || suspended_) return;
    suspended_ = true;
    g.active = false;
    leaveTerminal();
}

void AnsiTerminal::resume() {
    if (!started_ || !suspended_) return;
    suspended_ = false;
    enterTerminal();
    g.active = true;
    g.resized = true;
    encoder_.invalidate();
}

}  // namespace talvo::tui
