// The notice a terminal too small for the screen shows instead of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tui/ansi_terminal.h"

namespace talvo::tui {
namespace {

TEST(SmallScreen, NoticeNamesTheSizesAndTheWayOutInLinesThatFit) {
    EXPECT_EQ(
        smallScreenNotice(60, 20),
        (std::vector<std::string>{"TALVO needs an 80 x 25 terminal; this one is 60 x 20.",
                                  "Make it larger to go on, or press Ctrl-C to leave TALVO."}));
    const auto narrow = smallScreenNotice(20, 5);
    EXPECT_EQ(narrow[0], "TALVO needs an 80 x");
    EXPECT_EQ(narrow.back(), "to leave TALVO.");
    for (const std::string& l : narrow)
        EXPECT_LE(l.size(), 20u) << l;
    EXPECT_EQ(smallScreenNotice(3, 5)[0], "TAL");  // a word wider than the screen is cut
    // Inside tmux, whose status line takes a row of the window.
    EXPECT_EQ(smallScreenNotice(80, 24, true),
              (std::vector<std::string>{
                  "TALVO needs an 80 x 25 terminal; this one is 80 x 24.",
                  "In tmux its status line takes a row: an 80 x 25 window gives an 80 x 24 pane.",
                  "Make it larger to go on, or press Ctrl-C to leave TALVO."}));
}

}  // namespace
}  // namespace talvo::tui
