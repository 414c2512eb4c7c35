#include "tui/vga_colours.h"

#include <array>

namespace talvo::tui {
namespace {

constexpr Rgb kVga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr Rgb cubeOrGrey(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const int i = index - 16;
    return {kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]};
}

constexpr int distance(Rgb a, Rgb b) {
    const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

constexpr int nearest(Rgb rgb) {
    int best = 16;
    for (int i = 17; i < 256; ++i)
        if (distance(cubeOrGrey(i), rgb) < distance(cubeOrGrey(best), rgb)) best = i;
    return best;
}

// Worked out once: the xterm-256 index of each VGA colour.
constexpr std::array<int, 16> kVga256 = [] {
    std::array<int, 16> indices{};
    for (int c = 0; c < 16; ++c)
        indices[static_cast<std::size_t>(c)] = nearest(kVga[c]);
    return indices;
}();

std::string sgrColour(int colour, ColourDepth depth, bool background) {
    switch (depth) {
        case ColourDepth::ansi16:
            if (background) return std::to_string(40 + kAnsiOrder[colour & 7]);
            return std::to_string((colour >= 8 ? 90 : 30) + kAnsiOrder[colour & 7]);
        case ColourDepth::xterm256:
            return (background ? "48;5;" : "38;5;") +
                   std::to_string(kVga256[static_cast<std::size_t>(colour & 15)]);
        case ColourDepth::rgb: {
            const Rgb c = kVga[colour & 15];
            return (background ? "48;2;" : "38;2;") + std::to_string(c.red) + ";" +
                   std::to_string(c.green) + ";" + std::to_string(c.blue);
        }
    }
    return {};
}

}  // namespace

Rgb vgaColour(int colour) {
    return kVga[colour & 15];
}

Rgb xterm256Colour(int index) {
    return cubeOrGrey(index < 16 ? 16 : index > 255 ? 255 : index);
}

int nearestXterm256(Rgb rgb) {
    return nearest(rgb);
}

int ansiColour(int colour) {
    return (colour & 8) | kAnsiOrder[colour & 7];
}

std::string sgrForeground(int colour, ColourDepth depth) {
    return sgrColour(colour, depth, false);
}

std::string sgrBackground(int colour, ColourDepth depth) {
    return sgrColour(colour, depth, true);
}

}  // namespace talvo::tui
