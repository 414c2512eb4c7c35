// The batch program on a terminal: what a person sees in the terminal window.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

TEST(TalvoTerminal, UsageTextClearsTheScreen) {
    TempDir dir;
    PtyScreen screen;
    screen.start(TALVO_EXE, {"/?"}, dir.path());
    EXPECT_EQ(screen.waitExit(), 0);
    // 25 lines and their line ends scroll the first empty line off a 25-line screen.
    EXPECT_EQ(screen.line(1).substr(0, 12), "TALVO Usage:");
    EXPECT_EQ(screen.line(23).substr(0, 38), "         Note: for left bracket use [[");
}

}  // namespace
}  // namespace talvo::test
