#include "platform/console_cell_screen.h"

#include <gtest/gtest.h>

#include "platform/terminal_sequences.h"

namespace talvo {
namespace {

TEST(ConsoleCellScreen, ColoursBecomeTheConsolesAttributeColours) {
    const struct {
        const char* sgr;
        std::uint16_t attribute;
    } cases[] = {
        {"0", 0x07},
        {"0;31;44", 0x14},                         // ANSI red on blue: the console's 4 and 1
        {"0;93;100", 0x8E},                        // bright yellow on dark grey
        {"0;38;2;170;85;0;48;2;0;170;170", 0x36},  // VGA brown on cyan, exactly
        {"0;38;2;250;250;250", 0x0F},              // near white
        {"0;38;5;12;48;5;4", 0x19},                // xterm's bright blue on blue
        {"0;38;5;196", 0x04},                      // the cube's pure red: nearest the VGA red
        {"0;37;41;5", 0x47},                       // blinking: no such cell attribute
        {"0;34;39;49", 0x07},                      // the defaults again
    };
    for (const auto& c : cases) {
        ConsoleCellScreen screen(4, 1);
        screen.feed(std::string("\x1b[") + c.sgr + "mX");
        EXPECT_EQ(screen.at(0, 0).attribute, c.attribute) << c.sgr;
    }
}

TEST(ConsoleCellScreen, MovesErasesAndRepeatsAsTheFrameworkWritesThem) {
    ConsoleCellScreen screen(10, 3);
    screen.feed("\x1b[2;3Habc\x1b[Cd\bD\x1b[1;1Hxy\x1b[3b\x1b[3;5H\xe2\x96\xba\x1b[1;4H\x1b[2X");
    const auto row = [&](int y) {
        std::u16string s;
        for (int x = 0; x < screen.columns(); ++x)
            s += screen.at(x, y).character;
        return s;
    };
    EXPECT_EQ(row(0), u"xyy       ");
    EXPECT_EQ(row(1), u"  abc D   ");
    EXPECT_EQ(row(2), u"    \u25BA     ");
    // A line never wraps: what runs past the last column stays in it.
    screen.feed("\x1b[3;8H12345\x1b[2;4H\x1b[K");
    EXPECT_EQ(row(2), u"    \u25BA  125");
    EXPECT_EQ(row(1), u"  a       ");
    // A clipboard copy shows nowhere.
    screen.feed("\x1b]52;c;QUJD\x07\x1b]52;c;QUJD\x1b\\");
    EXPECT_EQ(row(1), u"  a       ");
}

TEST(ConsoleCellScreen, LeavingTheFullScreenBlanksTheConsoleAndShowsTheCursorHome) {
    ConsoleCellScreen screen(6, 2);
    screen.feed(terminal::enterModes(terminal::TerminalUse::fullScreen));
    EXPECT_FALSE(screen.cursorVisible());
    screen.feed("\x1b[0;97;44mhello\x1b[2 q");
    (void)screen.takeChanges();
    screen.feed(terminal::leaveModes(terminal::TerminalUse::fullScreen));
    EXPECT_EQ(screen.at(1, 0), (ConsoleCell{u' ', 0x07}));
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_FALSE(screen.cursorBlock());
    EXPECT_EQ(screen.cursorX(), 0);
    EXPECT_EQ(screen.cursorY(), 0);
    const std::vector<ConsoleRun> runs = screen.takeChanges();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].cells.size(), 5u);
}

TEST(ConsoleCellScreen, AfterAnotherProgramEveryCellIsWrittenAgain) {
    ConsoleCellScreen screen(3, 2);
    screen.feed("\x1b[0;37;44mab");
    (void)screen.takeChanges();
    screen.invalidate();
    const std::vector<ConsoleRun> runs = screen.takeChanges();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].cells, (std::vector<ConsoleCell>{{u'a', 0x17}, {u'b', 0x17}, {u' ', 0x07}}));
    EXPECT_EQ(runs[1].cells.size(), 3u);
}

}  // namespace
}  // namespace talvo
