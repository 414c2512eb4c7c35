// The ANSI terminal on a pseudo-terminal: what it sends on start, on a screen and at the end,
// what it reads, and the kitty keyboard protocol switched on when the terminal answers.
#include "tui/ansi_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"

namespace talvo::tui {
namespace {

struct Pty {
    int master = -1, slave = -1;
    Pty() {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    // What the program wrote so far.
    std::string drain() {
        std::string out;
        char buf[4096];
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, 20) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    void type(std::string_view s) {
        ASSERT_EQ(::write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
};

TEST(AnsiTerminal, RefusesWhatIsNotATerminal) {
    RealClock clock;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    AnsiTerminal t(clock, fds[0], fds[1]);
    EXPECT_FALSE(t.start());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(AnsiTerminal, TakesTheTerminalShowsCellsReadsKeysAndGivesItBack) {
    Pty pty;
    RealClock clock;
    {
        AnsiTerminal t(clock, pty.slave, pty.slave, 20);
        ASSERT_TRUE(t.start());
        termios raw{};
        ::tcgetattr(pty.slave, &raw);
        EXPECT_FALSE(raw.c_lflag & ICANON);
        const std::string start = pty.drain();
        EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos);    // alternate screen
        EXPECT_NE(start.find("\x1b[?1006h"), std::string::npos);    // SGR mouse
        EXPECT_NE(start.find("\x1b[?u\x1b[c"), std::string::npos);  // kitty and device queries
        EXPECT_EQ(t.size(), (Point{80, 25}));

        CellBuffer cells(80, 25, Cell{' ', 0x07});
        cells.at(0, 0) = Cell{0xC9, 0x1F};
        t.present(cells, {});
        const std::string screen = pty.drain();
        EXPECT_NE(screen.find("\x1b[0;97;44m\xe2\x95\x94"), std::string::npos);
        cells.at(1, 0) = Cell{'A', 0x1F};
        t.present(cells, {});
        EXPECT_EQ(pty.drain(), "\x1b[1;2H\x1b[97;44mA");  // only the changed cell

        pty.type("\x1b[A");
        ASSERT_TRUE(t.poll(500));
        EXPECT_EQ(t.events().front().key.code, 0x4800);
        t.events().clear();
        pty.type("\x1b");  // a lone Esc comes after the time-out
        ASSERT_TRUE(t.poll(500));
        EXPECT_EQ(t.events().front().key.code, 0x011B);
        t.events().clear();

        pty.type("\x1b[?1u\x1b[?62c");  // the terminal speaks the kitty protocol
        EXPECT_FALSE(t.poll(50));
        EXPECT_TRUE(t.kittyKeyboard());
        EXPECT_NE(pty.drain().find("\x1b[>11u"), std::string::npos);
        pty.type("\x1b[57441;2u");  // left Shift alone: the flags change, the wait ends
        t.poll(500);
        EXPECT_EQ(t.shiftFlags() & 0x02, 0x02);
    }
    const std::string end = pty.drain();
    EXPECT_NE(end.find("\x1b[<u"), std::string::npos);      // kitty flags popped
    EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);  // normal screen again
    EXPECT_NE(end.find("\x1b[?25h"), std::string::npos);    // cursor shown
    termios after{};
    ::tcgetattr(pty.slave, &after);
    EXPECT_TRUE(after.c_lflag & ICANON);
}

TEST(AnsiTerminal, SmallTerminalShowsANotice) {
    Pty pty;
    winsize ws{};
    ws.ws_col = 60;
    ws.ws_row = 20;
    ::ioctl(pty.slave, TIOCSWINSZ, &ws);
    RealClock clock;
    AnsiTerminal t(clock, pty.slave, pty.slave);
    ASSERT_TRUE(t.start());
    pty.drain();
    EXPECT_EQ(t.size(), (Point{60, 20}));
    CellBuffer cells(80, 25, Cell{'x', 0x07});
    t.present(cells, {});
    const std::string out = pty.drain();
    EXPECT_NE(out.find("TALVO needs an 80 x 25 terminal; this one is 60 x 20."), std::string::npos);
    EXPECT_EQ(out.find("xxxx"), std::string::npos);
    t.stop();
}

}  // namespace
}  // namespace talvo::tui
