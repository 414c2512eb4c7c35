// The VGA colours as the xterm-256 colours nearest to them, and the contrast design.
#include "tui/vga_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tui/palette.h"
#include "tui/screen_encoder.h"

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

// The colours a terminal shows for SGR parameters "38;2;r;g;b;48;2;r;g;b" or
// "38;5;n;48;5;m", as text and background.
std::pair<Rgb, Rgb> shownColours(const std::string& sgr) {
    std::vector<int> n;
    std::size_t at = 0;
    while (at < sgr.size()) {
        const std::size_t end = std::min(sgr.find(';', at), sgr.size());
        n.push_back(std::stoi(sgr.substr(at, end - at)));
        at = end + 1;
    }
    auto colour = [&](std::size_t& i) {
        if (n.at(i + 1) == 5) {
            const Rgb c = xterm256Colour(n.at(i + 2));
            i += 3;
            return c;
        }
        const Rgb c{static_cast<std::uint8_t>(n.at(i + 2)), static_cast<std::uint8_t>(n.at(i + 3)),
                    static_cast<std::uint8_t>(n.at(i + 4))};
        i += 5;
        return c;
    };
    std::size_t i = 0;
    const Rgb text = colour(i);
    return {text, colour(i)};
}

// Every attribute the screens use: each entry of the application palette (dialogs, menus,
// windows, the help viewer) and those written directly. In the contrast design each pair of
// different colours reaches 4.5:1 as sent, in 24-bit and in the xterm-256 colours; in the VGA
// design several do not.
TEST(VgaColours, TheContrastDesignGivesEveryPaletteEntryFourAndAHalfToOne) {
    std::vector<std::uint8_t> attrs(appPalette(AppPalette::color).begin(),
                                    appPalette(AppPalette::color).end());
    attrs.insert(attrs.end(), {0x1E, 0x4E, 0x70, 0x71, 0x1F, kErrorAttr, kShadowAttr});
    for (const ColourDepth depth : {ColourDepth::rgb, ColourDepth::xterm256}) {
        int underInVga = 0;
        for (const std::uint8_t attr : attrs) {
            if ((attr & 0x0F) == ((attr >> 4) & 0x07)) continue;  // nothing to read
            const auto [text, ground] = shownColours(sgrParameters(attr & 0x7F, depth, true));
            EXPECT_GE(contrastRatio(text, ground), kMinContrast)
                << "attribute " << std::hex << int{attr} << " depth " << int(depth);
            const auto [vgaText, vgaGround] = shownColours(sgrParameters(attr & 0x7F, depth));
            if (contrastRatio(vgaText, vgaGround) < kMinContrast) ++underInVga;
            // The background is the design's.
            EXPECT_EQ(ground, vgaGround) << std::hex << int{attr};
        }
        EXPECT_GT(underInVga, 10) << int(depth);
    }
}

// A text colour is moved only as far as it must, along its own hue; one that reaches 4.5:1
// already stays as it is.
TEST(VgaColours, TheContrastDesignMovesTextAlongItsHueAsLittleAsItMust) {
    const auto moved = [](int text, int background) {
        return shownColours(sgrContrastForeground(text, background, ColourDepth::rgb) + ";" +
                            sgrBackground(background, ColourDepth::rgb))
            .first;
    };
    EXPECT_NEAR(contrastRatio(vgaColour(14), vgaColour(3)), 2.69, 0.01);  // yellow on cyan
    EXPECT_NEAR(contrastRatio(vgaColour(14), vgaColour(7)), 2.18, 0.01);  // yellow on grey
    EXPECT_NEAR(contrastRatio(vgaColour(15), vgaColour(7)), 2.32, 0.01);  // white on grey
    struct Case {
        int text, background;
    };
    for (const Case c : {Case{14, 3}, Case{14, 7}, Case{15, 7}, Case{15, 2}, Case{8, 0}}) {
        const Rgb m = moved(c.text, c.background);
        const Rgb from = vgaColour(c.text);
        const double ratio = contrastRatio(m, vgaColour(c.background));
        EXPECT_GE(ratio, kMinContrast) << c.text << " on " << c.background;
        EXPECT_LT(ratio, kMinContrast + 0.3) << c.text << " on " << c.background;
        // The same hue: the channels keep their order and the equal ones stay equal.
        EXPECT_EQ(m.red == m.green, from.red == from.green) << c.text;
        EXPECT_EQ(m.green == m.blue, from.green == from.blue) << c.text;
        EXPECT_EQ(m.red >= m.blue, from.red >= from.blue) << c.text;
    }
    EXPECT_EQ(moved(15, 1), vgaColour(15));  // white on blue, 8.6:1
    EXPECT_EQ(moved(0, 7), vgaColour(0));    // black on grey
    EXPECT_EQ(moved(14, 1), vgaColour(14));  // yellow on blue
}

}  // namespace
}  // namespace talvo::tui
