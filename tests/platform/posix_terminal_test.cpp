// The POSIX terminal device on a pseudo-terminal: the settings of each use, the modes it writes
// and takes back, the kitty flags popped whenever the terminal is given back, the terminal given
// back first when a signal ends the program or stops it, and its reads, waits and size.
#include "platform/posix_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "support/pty_pair.h"

namespace talvo {
namespace {

using terminal::TerminalUse;
using test::PtyPair;

termios settingsOf(int fd) {
    termios t{};
    ::tcgetattr(fd, &t);
    return t;
}

std::string str(std::string_view s) {
    return std::string(s);
}

TEST(PosixTerminal, TakesTheTerminalForItsUseAndGivesItBackAsItWas) {
    struct Case {
        TerminalUse use;
        TerminalInput input;
        bool signals;  // Ctrl-C and Ctrl-Z still signal
        bool output;   // output processing (the console's line ends)
    };
    const Case cases[] = {
        {TerminalUse::keyboardOnly, TerminalInput::keys, true, true},
        {TerminalUse::keyboardOnly, TerminalInput::raw, false, true},
        {TerminalUse::fullScreen, TerminalInput::raw, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.use == TerminalUse::fullScreen ? "full screen" : "keyboard";
        PtyPair pty, other;
        const termios before = settingsOf(pty.slave);
        PosixTerminal owner(pty.slave, pty.slave), second(other.slave, other.slave);
        ASSERT_TRUE(owner.take(c.use, c.input)) << name;
        const termios during = settingsOf(pty.slave);
        EXPECT_FALSE(during.c_lflag & (ICANON | ECHO)) << name;
        EXPECT_EQ((during.c_lflag & ISIG) != 0, c.signals) << name;
        EXPECT_EQ((during.c_oflag & OPOST) != 0, c.output) << name;
        EXPECT_EQ(pty.drain(), terminal::enterModes(c.use)) << name;
        // One terminal at a time.
        EXPECT_FALSE(second.take(c.use, c.input)) << name;

        owner.pushKittyFlags();
        EXPECT_EQ(pty.drain(), terminal::kKittyPush) << name;
        owner.giveBack();
        EXPECT_EQ(pty.drain(), terminal::kKittyPop + str(terminal::leaveModes(c.use))) << name;
        const termios after = settingsOf(pty.slave);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << name;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << name;
        EXPECT_EQ(after.c_oflag, before.c_oflag) << name;
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]) << name;
        EXPECT_TRUE(second.take(c.use, c.input)) << name;
    }
}

// What a holder waits on and reads: the bytes typed, a resize's news (which wakes a wait), the
// size, the time-out, and the end when the far side has gone.
TEST(PosixTerminal, WaitsReadsTellsTheSizeAndTheHangUp) {
    auto pty = std::make_unique<PtyPair>(100, 30);
    PosixTerminal device(pty->slave, pty->slave);
    ASSERT_TRUE(device.take(TerminalUse::fullScreen, TerminalInput::raw));
    pty->drain();
    EXPECT_EQ(device.wait(0), TerminalWait::timeout);
    EXPECT_EQ(device.read(), std::optional<std::string>(""));  // nothing there: no wait
    pty->type("ab\x1b[A");
    EXPECT_EQ(device.wait(1000), TerminalWait::input);
    EXPECT_EQ(device.read(), std::optional<std::string>("ab\x1b[A"));
    ASSERT_TRUE(device.size());
    EXPECT_EQ(device.size()->columns, 100);
    EXPECT_EQ(device.size()->rows, 30);
    pty->setSize(90, 28);
    ::raise(SIGWINCH);
    EXPECT_EQ(device.wait(1000), TerminalWait::woken);
    EXPECT_TRUE(device.news().resized);
    EXPECT_FALSE(device.news().resized);  // told once
    EXPECT_EQ(device.size()->columns, 90);
    EXPECT_TRUE(device.write("x"));
    pty->drain();
    device.giveBack();
    ::close(pty->master);
    pty->master = -1;
    // Gone: the wait says so, or the read that follows it.
    const TerminalWait w = device.wait(1000);
    EXPECT_TRUE(w == TerminalWait::hungUp || (w == TerminalWait::input && !device.read()));
}

TEST(PosixTerminal, LentTheTerminalIsAsItWasUntilTakenBack) {
    PtyPair pty;
    const termios before = settingsOf(pty.slave);
    PosixTerminal owner(pty.slave, pty.slave);
    ASSERT_TRUE(owner.take(TerminalUse::fullScreen, TerminalInput::raw));
    owner.pushKittyFlags();
    pty.drain();
    owner.lend();
    EXPECT_EQ(pty.drain(),
              terminal::kKittyPop + str(terminal::leaveModes(TerminalUse::fullScreen)));
    EXPECT_EQ(settingsOf(pty.slave).c_lflag, before.c_lflag);
    owner.takeBack();
    EXPECT_EQ(pty.drain(),
              str(terminal::enterModes(TerminalUse::fullScreen)) + terminal::kKittyPush);
    EXPECT_FALSE(settingsOf(pty.slave).c_lflag & ICANON);
}

// xterm's meta-sends-escape, once the terminal named itself as one that takes it: set, put back
// whenever the terminal is given back, set again when it is taken back.
TEST(PosixTerminal, MetaSendsEscapeIsPutBackWheneverTheTerminalIsGivenBack) {
    PtyPair pty;
    PosixTerminal owner(pty.slave, pty.slave);
    ASSERT_TRUE(owner.take(TerminalUse::fullScreen, TerminalInput::raw));
    pty.drain();
    owner.setMetaSendsEscape();
    EXPECT_EQ(pty.drain(), terminal::kMetaSendsEscapeOn);
    owner.setMetaSendsEscape();  // once
    EXPECT_EQ(pty.drain(), "");
    owner.lend();
    EXPECT_EQ(pty.drain(),
              terminal::kMetaSendsEscapeOff + str(terminal::leaveModes(TerminalUse::fullScreen)));
    owner.takeBack();
    EXPECT_EQ(pty.drain(),
              str(terminal::enterModes(TerminalUse::fullScreen)) + terminal::kMetaSendsEscapeOn);
    owner.giveBack();
    EXPECT_EQ(pty.drain(),
              terminal::kMetaSendsEscapeOff + str(terminal::leaveModes(TerminalUse::fullScreen)));
}

// The handler that was there before the program's, in the child of a death test: it sees
// whether the terminal had been given back when it ran.
int slaveFd = -1;
int masterFd = -1;

void reportGivenBack(int) {
    char buf[4096];
    std::size_t n = 0;
    bool left = false;
    pollfd p{masterFd, POLLIN, 0};
    while (!left && n<sizeof buf&& ::poll(&p, 1, 200)> 0) {
        const ssize_t got = ::read(masterFd, buf + n, sizeof buf - n);
        if (got <= 0) break;
        n += static_cast<std::size_t>(got);
        left = std::string_view(buf, n).find("\x1b[?1049l") != std::string_view::npos;
    }
    termios t{};
    ::tcgetattr(slaveFd, &t);
    const bool popped = std::string_view(buf, n).find(terminal::kKittyPop) != std::string::npos;
    const char* say = left && popped && (t.c_lflag & ICANON) ? "given back first\n" : "not yet\n";
    [[maybe_unused]] const ssize_t w = ::write(2, say, std::strlen(say));
}

// Takes a terminal, with a handler of its own for `sig` before, and raises the signal.
void holdAndRaise(int sig, bool ignoredBefore) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    PtyPair pty;
    slaveFd = pty.slave;
    masterFd = pty.master;
    struct sigaction before {};
    before.sa_handler = ignoredBefore ? SIG_IGN : reportGivenBack;
    ::sigemptyset(&before.sa_mask);
    ::sigaction(sig, &before, nullptr);
    PosixTerminal owner(pty.slave, pty.slave);
    if (!owner.take(TerminalUse::fullScreen, TerminalInput::raw)) return;
    owner.pushKittyFlags();
    ::raise(sig);
    std::exit(0);
}

TEST(PosixTerminalDeathTest, ASignalThatEndsTheProgramGivesTheTerminalBackFirst) {
    // A child of its own, so that the process's handlers are installed after the test's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        EXPECT_EXIT(holdAndRaise(sig, false), testing::KilledBySignal(sig), "given back first")
            << ::strsignal(sig);
    }
    // An end signal the program was started ignoring stays ignored.
    EXPECT_EXIT(holdAndRaise(SIGHUP, true), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, "fast");
}

TEST(PosixTerminal, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
    struct sigaction stop {};
    ::sigaction(SIGTSTP, nullptr, &stop);
    if (stop.sa_handler == SIG_IGN) GTEST_SKIP() << "SIGTSTP is ignored here";
    PtyPair pty;
    int resumed[2], go[2];
    ASSERT_EQ(::pipe(resumed), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A process group of its own: a stop in an orphaned group would be dropped.
        ::setpgid(0, 0);
        PosixTerminal owner(pty.slave, pty.slave);
        if (!owner.take(TerminalUse::fullScreen, TerminalInput::raw)) ::_exit(1);
        owner.pushKittyFlags();
        ::raise(SIGTSTP);
        const char news = owner.news().redraw ? 'r' : '-';
        [[maybe_unused]] ssize_t n = ::write(resumed[1], &news, 1);
        char b = 0;
        n = ::read(go[0], &b, 1);
        owner.giveBack();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(pty.drain(), str(terminal::enterModes(TerminalUse::fullScreen)) +
                               terminal::kKittyPush + terminal::kKittyPop +
                               str(terminal::leaveModes(TerminalUse::fullScreen)));
    EXPECT_TRUE(settingsOf(pty.slave).c_lflag & ICANON);
    ::kill(pid, SIGCONT);
    char news = 0;
    ASSERT_EQ(::read(resumed[0], &news, 1), 1);
    EXPECT_EQ(news, 'r');  // the holder is told to draw its screen again
    EXPECT_EQ(pty.drain(),
              str(terminal::enterModes(TerminalUse::fullScreen)) + terminal::kKittyPush);
    EXPECT_FALSE(settingsOf(pty.slave).c_lflag & ICANON);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {resumed[0], resumed[1], go[0], go[1]})
        ::close(fd);
}

}  // namespace
}  // namespace talvo
