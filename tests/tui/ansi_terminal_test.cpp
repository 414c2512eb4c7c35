// The ANSI terminal on a pseudo-terminal: what it sends on start, on a screen and at the end,
// what it reads, and the kitty keyboard protocol switched on when the terminal answers.
#include "tui/ansi_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/key_codes.h"
#include "platform/posix_terminal.h"
#include "support/pty_pair.h"

namespace talvo::tui {
namespace {

// The terminal's kind comes from each test, not from where the tests run.
const FixedEnvironment noEnvironment;

// A pseudo-terminal with a terminal at the far end: it keeps what the program writes and answers
// the device-attributes query as `attributes` says (nothing when empty), and XTVERSION with
// `version` (nothing when empty); asked to grow, it does when `grows` is set, and tells the
// program by SIGWINCH as a terminal's kernel would.
struct Pty : test::PtyPair {
    std::string attributes = "\x1b[?64;1;2c";
    std::string version;
    std::atomic<bool> grows{false};

    explicit Pty(int cols = 80, int rows = 25) : PtyPair(cols, rows) {
        far_ = std::thread([this] { serve(); });
    }
    ~Pty() {
        done_ = true;
        far_.join();
    }
    // What the program wrote since the last call, once it has gone quiet.
    std::string drain() {
        std::size_t seen = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::lock_guard<std::mutex> lock(m_);
            if (out_.size() == seen) {
                std::string s = out_.substr(taken_);
                taken_ = out_.size();
                return s;
            }
            seen = out_.size();
        }
    }
    void resize(int cols, int rows) {
        setSize(cols, rows);
        ::kill(::getpid(), SIGWINCH);
    }

  private:
    void serve() {
        char buf[4096];
        while (!done_) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) continue;
            std::string got(buf, static_cast<std::size_t>(n));
            {
                std::lock_guard<std::mutex> lock(m_);
                out_ += got;
            }
            if (got.find("\x1b[>0q") != std::string::npos && !version.empty())
                type("\x1bP>|" + version + "\x1b\\");
            if (got.find("\x1b[c") != std::string::npos && !attributes.empty()) type(attributes);
            if (got.find("\x1b[8;") != std::string::npos && grows) resize(80, 25);
        }
    }
    std::thread far_;
    std::atomic<bool> done_{false};
    std::mutex m_;
    std::string out_;
    std::size_t taken_ = 0;
};

TEST(AnsiTerminal, RefusesWhatIsNotATerminal) {
    RealClock clock;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    AnsiTerminal t(clock, std::make_unique<PosixTerminal>(fds[0], fds[1]), noEnvironment);
    EXPECT_FALSE(t.start());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(AnsiTerminal, TakesTheTerminalShowsCellsReadsKeysAndGivesItBack) {
    Pty pty;
    RealClock clock;
    {
        AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment,
                       20);
        t.setEnvironment({.term = "xterm"});  // the 16 colours
        ASSERT_TRUE(t.start());
        termios raw{};
        ::tcgetattr(pty.slave, &raw);
        EXPECT_FALSE(raw.c_lflag & ICANON);
        const std::string start = pty.drain();
        EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos);  // alternate screen
        EXPECT_NE(start.find("\x1b[?1006h"), std::string::npos);  // SGR mouse
        EXPECT_NE(start.find("\x1b[?u\x1b[>0q\x1b[c"),
                  std::string::npos);  // kitty, version, device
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
        EXPECT_EQ(t.events().front().key.code, kbUp);
        t.events().clear();
        pty.type("\x1b");  // a lone Esc comes after the time-out, also when waiting without one
        ASSERT_TRUE(t.poll(kWaitForever));
        EXPECT_EQ(t.events().front().key.code, kbEsc);
        t.events().clear();

        pty.type("\x1b[?1u\x1b[?62c");  // the terminal speaks the kitty protocol
        EXPECT_FALSE(t.poll(50));
        EXPECT_TRUE(t.reportsModifierKeys());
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

TEST(AnsiTerminal, ScreensUseTheFeaturesTheTerminalAnswersWith) {
    using enum ColourDepth;
    struct Case {
        TerminalEnvironment environment;
        const char* attributes;
        const char* version;  // the answer to XTVERSION, when asked
        bool asksVersion;
        TerminalFeatures want;
    };
    const Case cases[] = {
        {{.term = "xterm-256color"}, "\x1b[?64;1;2c", "", true, {true, true, xterm256}},
        {{.term = "xterm-256color"}, "\x1b[?1;2c", "", true, {true, false, xterm256}},
        // No answer yet: nothing but plain cells, in the colours the environment tells.
        {{.term = "xterm-256color"}, "", "", true, {false, false, xterm256}},
        {{.term = "xterm-kitty", .colorTerm = "truecolor"},
         "\x1b[?62;22c",
         "",
         true,
         {true, true, rgb}},
        {{.term = "linux"}, "\x1b[?6c", "", false, {true, false, ansi16}},
        // A default xterm, and kitty with TERM=xterm: the colours their names take.
        {{.term = "xterm"}, "\x1b[?64;1;2c", "XTerm(379)", true, {true, true, xterm256}},
        {{.term = "xterm"}, "\x1b[?62;22c", "kitty(0.26.5)", true, {true, true, rgb}},
        // TERM=screen: tmux told by its answer, or by TMUX; GNU screen by STY.
        {{.term = "screen"}, "\x1b[?1;2c", "tmux 3.3a", true, {true, true, xterm256, true}},
        {{.term = "screen", .tmux = true}, "\x1b[?1;2c", "", true, {true, true, xterm256, true}},
        {{.term = "screen", .screen = true}, "\x1b[?1;2c", "", true, {false, false, ansi16}},
        {{.term = "screen"}, "\x1b[?1;2c", "", true, {false, false, ansi16}},
    };
    for (const Case& c : cases) {
        Pty pty;
        pty.attributes = c.attributes;
        pty.version = c.version;
        RealClock clock;
        AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment);
        t.setEnvironment(c.environment);
        ASSERT_TRUE(t.start());
        const std::string& name = c.environment.term;
        EXPECT_EQ(t.features(), c.want) << name << " " << c.attributes + 1;
        EXPECT_EQ(pty.drain().find("\x1b[>0q") != std::string::npos, c.asksVersion) << name;
        CellBuffer cells(80, 25, Cell{0xB0, 0x71});
        t.present(cells, {});
        const bool repeated = pty.drain().find("\xe2\x96\x91\x1b[79b") != std::string::npos;
        // tmux repeats no character outside ASCII.
        EXPECT_EQ(repeated, c.want.repeat && !c.want.repeatsAsciiOnly) << name;
    }
}

// xterm's meta-sends-escape (1036) goes only to a terminal that names itself as xterm: kitty,
// for one, logs it as a parse error.
TEST(AnsiTerminal, MetaSendsEscapeGoesOnlyToXterm) {
    for (const char* version : {"XTerm(379)", "kitty(0.26.5)", ""}) {
        Pty pty;
        pty.version = version;
        RealClock clock;
        std::string sent;
        {
            AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave),
                           noEnvironment);
            t.setEnvironment({.term = "xterm-256color"});
            ASSERT_TRUE(t.start());
            sent = pty.drain();
        }
        const std::string end = pty.drain();
        const bool xterm = std::string_view(version).starts_with("XTerm");
        EXPECT_EQ(sent.find("\x1b[?1036s\x1b[?1036h") != std::string::npos, xterm) << version;
        EXPECT_EQ(end.find("\x1b[?1036r") != std::string::npos, xterm) << version;
        if (!xterm) {
            EXPECT_EQ((sent + end).find("1036"), std::string::npos) << version;
        }
    }
}

TEST(AnsiTerminal, AResizeEndsTheWaitAndNoOldFrameIsSentAtTheNewSize) {
    Pty pty;
    RealClock clock;
    AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment);
    t.setEnvironment({.term = "vt100"});  // plain cells, so that the test can read them
    ASSERT_TRUE(t.start());
    CellBuffer cells(80, 25, Cell{'x', 0x07});
    t.present(cells, {});
    pty.drain();
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.resize(100, 30);
    });
    EXPECT_FALSE(t.poll(kWaitForever));  // a resize, no input
    later.join();
    EXPECT_EQ(t.size(), (Point{100, 30}));
    t.present(cells, {});  // laid out for the old size: not shown
    EXPECT_EQ(pty.drain(), "");
    CellBuffer wide(100, 30, Cell{'y', 0x07});
    t.present(wide, {});
    const std::string frame = pty.drain();
    EXPECT_NE(frame.find("yyy"), std::string::npos);
    EXPECT_EQ(frame.find("xxx"), std::string::npos);
}

// A look for input that does not wait, when a sequence has begun to come, waits for its rest
// (at most its time-out, long here) instead of coming back at once with nothing, again and again.
TEST(AnsiTerminal, ALookWithoutWaitingTakesTheRestOfAnUnfinishedSequence) {
    Pty pty;
    RealClock clock;
    AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment,
                   5000);
    ASSERT_TRUE(t.start());
    pty.drain();
    pty.type("\x1b[");
    pollfd arrived{pty.slave, POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 1000), 1);
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.type("B");
    });
    EXPECT_TRUE(t.poll(0));
    rest.join();
    ASSERT_EQ(t.events().size(), 1u);
    EXPECT_EQ(t.events().front().key.code, kbDown);
}

TEST(AnsiTerminal, ATooSmallTerminalIsAskedToGrowAndShowsANoticeUntilItDoes) {
    for (bool grows : {false, true}) {
        Pty pty(60, 20);
        pty.grows = grows;
        RealClock clock;
        AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment);
        t.setEnvironment({.term = "vt100"});  // not in tmux, also when the tests run in tmux
        ASSERT_TRUE(t.start());
        EXPECT_NE(pty.drain().find("\x1b[8;25;80t"), std::string::npos);
        CellBuffer cells(80, 25, Cell{'x', 0x07});
        t.present(cells, {});
        const std::string out = pty.drain();
        if (grows) {
            EXPECT_EQ(t.size(), (Point{80, 25}));
            EXPECT_NE(out.find("xxxx"), std::string::npos);
            continue;
        }
        EXPECT_EQ(t.size(), (Point{60, 20}));
        EXPECT_NE(out.find("TALVO needs an 80 x 25 terminal; this one is 60 x 20.\r\n"
                           "Make it larger to go on, or press Ctrl-C to leave TALVO."),
                  std::string::npos);
        EXPECT_EQ(out.find("xxxx"), std::string::npos);
        // Behind the notice nothing acts.
        pty.type("\x1bx\r");
        EXPECT_FALSE(t.poll(100));
        EXPECT_TRUE(t.events().empty());
        // Big enough again: the screen comes back at once.
        pty.resize(80, 25);
        t.poll(100);
        EXPECT_NE(pty.drain().find("xxxx"), std::string::npos);
        pty.type("a");
        EXPECT_TRUE(t.poll(500));
    }
}

}  // namespace
}  // namespace talvo::tui
