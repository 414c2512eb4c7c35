// The VGA colours as the xterm-256 colours nearest to them.
#include "tui/vga_colours.h"

#include <gtest/gtest.h>

namespace talvo::tui {
namespace {

TEST(VgaColours, EachHasItsNearestXterm256Colour) {
    // Black, blue, green, cyan, red, magenta, brown, light grey; dark grey ... white. The greys
    // come from the grey ramp (light grey AAAAAA as A8A8A8), the rest from the cube.
    const int want[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(nearestXterm256(vgaColour(c)), want[c]) << c;
        EXPECT_EQ(sgrForeground(c, ColourDepth::xterm256), "38;5;" + std::to_string(want[c]));
    }
    EXPECT_EQ(xterm256Colour(248), (Rgb{0xA8, 0xA8, 0xA8}));
    EXPECT_EQ(xterm256Colour(130), (Rgb{0xAF, 0x5F, 0x00}));
}

}  // namespace
}  // namespace talvo::tui
