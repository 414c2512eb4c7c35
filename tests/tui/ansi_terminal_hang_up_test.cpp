// A terminal that hangs up under the ANSI terminal, with no SIGHUP to say so (nobody's
// controlling terminal, as under a session leader that keeps the signal): the program ends as
// SIGHUP ends it, instead of sleeping for ever.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/posix_terminal.h"
#include "support/pty_pair.h"
#include "tui/ansi_terminal.h"

namespace talvo::tui {
namespace {

// The terminal's kind comes from each test, not from where the tests run.
const FixedEnvironment noEnvironment;

void hangUpWhile(bool waiting) {
    ::alarm(5);  // one that stays asleep fails the test instead of hanging it
    test::PtyPair pty;
    RealClock clock;
    AnsiTerminal t(clock, std::make_unique<PosixTerminal>(pty.slave, pty.slave), noEnvironment);
    if (!t.start()) std::exit(2);
    ::close(pty.master);
    pty.master = -1;
    if (waiting) {
        t.poll(kWaitForever);
    } else {
        // The screen meets the terminal gone (EIO) before any wait does.
        CellBuffer cells(80, 25, Cell{'x', 0x07});
        t.present(cells, {});
    }
    std::exit(0);
}

TEST(AnsiTerminalDeathTest, AHangUpEndsTheProgramAsSighupDoes) {
    EXPECT_EXIT(hangUpWhile(true), testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(hangUpWhile(false), testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
}  // namespace talvo::tui
