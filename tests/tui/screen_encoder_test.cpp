#include "tui/screen_encoder.h"

#include <gtest/gtest.h>

namespace talvo::tui {
namespace {

TEST(ScreenEncoder, SendsOnlyChangedCellsWithShortMovesAndColourChanges) {
    ScreenEncoder enc;
    CellBuffer screen(80, 25, Cell{' ', 0x1F});
    const std::string first = enc.encode(screen, {});
    EXPECT_EQ(first.substr(0, 14), "\x1b[H\x1b[0;97;44m ");  // white on blue, from a known state
    EXPECT_EQ(enc.encode(screen, {}), "");                   // nothing changed: nothing sent
    screen.at(10, 5) = Cell{'A', 0x1F};
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[6;11HA");
    screen.at(11, 5) = Cell{'B', 0x1E};  // right after the cursor, only the foreground changes
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[93mB");
    screen.at(20, 5) = Cell{'C', 0x9E};  // same row: a relative move, blinking on
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[8C\x1b[5mC");
    screen.at(0, 6) = Cell{0xC9, 0x9E};  // start of the next row, CP437 as UTF-8
    EXPECT_EQ(enc.encode(screen, {}), "\r\n\xe2\x95\x94");
    CursorState cur{5, 7, true, false};
    EXPECT_EQ(enc.encode(screen, cur), "\x1b[4 q\x1b[8;6H\x1b[?25h");
    EXPECT_EQ(enc.encode(screen, cur), "");
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[?25l");
    enc.invalidate();
    EXPECT_GT(enc.encode(screen, {}).size(), 2000u);  // everything again
}

TEST(ScreenEncoder, SgrForEveryColour) {
    EXPECT_EQ(sgrParameters(0x07), "37;40");
    EXPECT_EQ(sgrParameters(0x70), "30;47");
    EXPECT_EQ(sgrParameters(0x4E), "93;41");
    EXPECT_EQ(sgrParameters(0x08), "90;40");
    EXPECT_EQ(sgrParameters(0xCF), "97;41;5");
}

}  // namespace
}  // namespace talvo::tui
