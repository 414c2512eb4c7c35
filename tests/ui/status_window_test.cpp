// The status window of programming runs: where it sits, and how its line shows a message.
#include <gtest/gtest.h>

#include <string>

#include "core/commands.h"
#include "platform/clock.h"
#include "tui/application.h"
#include "tui/palette.h"
#include "tui/virtual_terminal.h"
#include "ui/status_window.h"

namespace talvo {
namespace {

constexpr tui::Attr kNormal = 0x1E;  // a blue window's normal text

// The clock, terminal and application are declared in this order because each is built from the
// one before.
struct StatusWindowTest : ::testing::Test {
    VirtualClock clock;
    tui::VirtualTerminal vt{clock};
    tui::Application app{vt};
    StatusWindowTest() {
        app.init();
        app.insertWindow(std::make_unique<StatusWindow>(" Status: "));
    }
    // Broadcasts to the desktop's views, handing over a pointer to this call's own copy of the
    // text. The flush brings the terminal's cells up to date before a test reads them.
    void say(std::string text) {
        tui::message(app.desktop(), tui::evBroadcast, cmdStatusMessage, &text);
        app.flushScreen();
    }
    // The line on the screen: desktop row 1, window (8, 4), view (2, 2) inside it.
    static constexpr int kX = 10, kY = 7, kWidth = 56;
    std::string line() const { return vt.text(kX, kY, kWidth); }
};

TEST_F(StatusWindowTest, FixedFrameAndTitle) {
    say("");
    // 60 cells in all: two corners, 25 line characters on each side and the 8 of the title.
    EXPECT_EQ(vt.text(8, 5, 60),
              "\xC9" + std::string(25, '\xCD') + " Status " + std::string(25, '\xCD') + "\xBB");
    EXPECT_EQ(vt.text(8, 9, 1), "\xC8");
    EXPECT_EQ(vt.text(67, 9, 1), "\xBC");
    EXPECT_EQ(line(), " Status:  [  ]" + std::string(kWidth - 14, ' '));
}

TEST_F(StatusWindowTest, LeadingTildeShowsTheMessageInTheErrorColour) {
    struct Case {
        const char* message;
        const char* shown;
        bool error;
    };
    const Case cases[] = {
        {"Programming keyboard...", "Programming keyboard...", false},
        {"~Check the cable", "Check the cable", true},
        {"a~b", "a~b", false},  // only a leading tilde counts
        {"~", "", true},
    };
    // One window shows all the cases in turn, so a shorter message must also blank what the longer
    // one left, and normal text after an error must lose the error colour.
    for (const Case& c : cases) {
        say(c.message);
        const std::string shown = c.shown;
        const std::string expected = " Status:  [ " + shown + " ]";
        EXPECT_EQ(line(), expected + std::string(kWidth - expected.size(), ' ')) << c.message;
        for (int x = 0; x < kWidth; ++x) {
            // The text before the message takes 12 cells, so "Check the cable", 15 long, is
            // coloured in cells 12 to 26; the brackets and padding stay normal.
            const bool inMessage = x >= 12 && x < 12 + static_cast<int>(shown.size());
            const tui::Attr want = c.error && inMessage ? tui::kErrorAttr : kNormal;
            ASSERT_EQ(vt.attr(kX + x, kY), want) << c.message << " at " << x;
        }
    }
}

TEST_F(StatusWindowTest, LongMessagesAreCutAtTheLinesEnd) {
    const std::string longText(70, 'x');
    for (const std::string& m : {longText, "~" + longText}) {
        say(m);
        // 56 cells less the 12 before the message leave room for 44 characters, and the closing
        // bracket is lost. The tilde takes no cell, so both messages give the same line.
        EXPECT_EQ(line(), " Status:  [ " + std::string(kWidth - 12, 'x')) << m;
        EXPECT_EQ(vt.text(kX + kWidth, kY, 2), " \xBA");  // the window's inside, its frame
    }
}

}  // namespace
}  // namespace talvo
