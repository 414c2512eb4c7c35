/*
 * Turns VGA colour numbers into SGR parameters, by palette number, nearest xterm-256 index or
 * exact RGB, and adjusts text colours that stand out too little from their background. The
 * xterm-256 indices of the VGA colours are computed at compile time. The contrast path converts a
 * colour to HSL, moves only its lightness until the luminance ratio is high enough, and converts
 * it back. Its results for all 128 text and background pairs are kept in one static table per
 * depth, so the search runs once.
 */
#include "tui/vga_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace talvo::tui {
namespace {

constexpr Rgb kVga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Swaps bit 0 and bit 2, blue and red: 1 becomes 4, and 6 (binary 110) becomes 3 (011). The
// mapping is its own inverse.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Valid for 16 to 255 only; a smaller index would read before the start of kCubeLevels. Index 130
// gives i = 114, so the levels are 114 / 36 = 3, 114 / 6 % 6 = 1 and 114 % 6 = 0: the colour (175,
// 95, 0).
constexpr Rgb cubeOrGrey(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const int i = index - 16;
    return {kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]};
}

// Squared distance: enough for comparing, and it needs no square root, so it can run at compile
// time. The largest value, 3 * 255 * 255, fits an int.
constexpr int distance(Rgb a, Rgb b) {
    const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// Tries all 240 entries; on a tie the lower index stays. VGA light grey (170, 170, 170) gets 248,
// the grey 168 at distance 12, rather than the cube's 175 at distance 75. Indices 0 to 15 are left
// out because a terminal's palette may redefine them.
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
            // The numbers 40 to 47 have no bright half, so the intensity bit is dropped here:
            // colour 12 gives 41 as background but 91 as foreground.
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

// sRGB channel to linear light, worked out once for each value.
double linear(std::uint8_t channel) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[channel];
}

double luminance(Rgb c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// A colour as hue (0 to 6, in sixths of the circle), saturation and lightness (HSL, 0 to 1).
struct Hsl {
    double hue = 0, saturation = 0, lightness = 0;
};

Hsl toHsl(Rgb c) {
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl h;
    h.lightness = (high + low) / 2;
    const double chroma = high - low;
    // Greys end here with hue and saturation 0. This also keeps black and white from dividing by
    // zero below.
    if (chroma <= 0) return h;
    h.saturation = chroma / (1 - std::abs(2 * h.lightness - 1));
    if (high == r)
        h.hue = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        h.hue = (b - r) / chroma + 2;
    else
        h.hue = (r - g) / chroma + 4;
    return h;
}

// Inverse of toHsl, up to rounding. Chroma is the span between the highest and lowest channel, x
// the middle channel above the lowest, and m lifts all three to the wanted lightness. Brown (hue
// 0.5, saturation 1, lightness 1/3) gives chroma 2/3, x 1/3 and m 0, which is AA 55 00 again.
Rgb fromHsl(const Hsl& h) {
    const double chroma = (1 - std::abs(2 * h.lightness - 1)) * h.saturation;
    const double x = chroma * (1 - std::abs(std::fmod(h.hue, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h.hue) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const double m = h.lightness - chroma / 2;
    // The clamp catches rounding errors just outside 0 to 1, which would otherwise wrap in the
    // conversion to a byte.
    auto channel = [m](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255));
    };
    return {channel(r), channel(g), channel(b)};
}

// The colour `depth` sends for `c`: itself in 24-bit, the nearest xterm-256 colour otherwise.
Rgb asSent(Rgb c, ColourDepth depth) {
    return depth == ColourDepth::rgb ? c : cubeOrGrey(nearest(c));
}

constexpr int kLightnessSteps = 256;

// `from` with its lightness moved by `steps` steps (negative: darker); nullopt past black or
// white.
std::optional<Rgb> atLightness(const Hsl& from, int steps) {
    Hsl h = from;
    h.lightness = from.lightness + static_cast<double>(steps) / kLightnessSteps;
    if (h.lightness < 0 || h.lightness > 1) return std::nullopt;
    return fromHsl(h);
}

// The text colour of the contrast design for one pair, as `depth` sends it.
Rgb contrastText(int text, int background, ColourDepth depth) {
    const Rgb original = kVga[text];
    const Rgb exactGround = kVga[background];
    const Rgb ground = asSent(exactGround, depth);
    if (text == background || contrastRatio(asSent(original, depth), ground) >= kMinContrast)
        return asSent(original, depth);
    // Lighter and darker along the hue, a step of lightness at a time, until one reaches it.
    const Hsl from = toHsl(original);
    // Signed distance of the hit: positive is lighter, negative darker, 0 none yet. Blue on black
    // has a ratio of about 1.6 and can only gain by getting lighter, so it ends positive.
    int found = 0;
    for (int step = 1; step <= kLightnessSteps && found == 0; ++step) {
        double best = 0;
        // Both directions are tried at the same distance before the loop can end, so the nearest
        // step wins; if both reach the minimum there, the higher ratio decides.
        for (const int sign : {1, -1}) {
            const auto c = atLightness(from, sign * step);
            const double ratio = c ? contrastRatio(*c, exactGround) : 0;
            if (ratio >= kMinContrast && ratio > best) best = ratio, found = sign * step;
        }
    }
    if (depth == ColourDepth::rgb && found != 0) return *atLightness(from, found);
    // The 256 colours have few dark and light shades: on from there, the first of them that
    // reaches it.
    const int sign = found < 0 ? -1 : 1;
    // Starts at the step found with exact colours, since rounding to the palette can push the
    // ratio back under the minimum. It keeps to the same direction; with found at 0 it goes
    // lighter from the original.
    for (int step = found; step * sign <= kLightnessSteps; step += sign) {
        const auto c = atLightness(from, step);
        if (!c) break;
        const Rgb sent = asSent(*c, depth);
        if (contrastRatio(sent, ground) >= kMinContrast) return sent;
    }
    // One of the two is always enough: their ratios against any ground multiply to 21, so the
    // larger is at least about 4.58. Both are exact palette entries, 16 and 231.
    const Rgb black{0, 0, 0}, white{0xFF, 0xFF, 0xFF};
    return contrastRatio(black, ground) > contrastRatio(white, ground) ? black : white;
}

// Worked out once, at the first use of each depth: the foreground's SGR of every pair.
struct ContrastTable {
    std::array<std::array<std::string, 8>, 16> foreground;
};
ContrastTable makeContrastTable(ColourDepth depth) {
    ContrastTable t;
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const Rgb c = contrastText(fg, bg, depth);
            t.foreground[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)] =
                depth == ColourDepth::xterm256
                    ? "38;5;" + std::to_string(nearest(c))
                    : "38;2;" + std::to_string(c.red) + ";" + std::to_string(c.green) + ";" +
                          std::to_string(c.blue);
        }
    }
    return t;
}

}  // namespace

// The order of the arguments does not matter, and the 0.05 keeps the divisor above zero for black.
double contrastRatio(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string sgrContrastForeground(int text, int background, ColourDepth depth) {
    // The terminal's own palette decides how these 16 look, so no contrast can be computed and the
    // colour goes out unchanged.
    if (depth == ColourDepth::ansi16) return sgrForeground(text, depth);
    const auto fg = static_cast<std::size_t>(text & 15);
    const auto bg = static_cast<std::size_t>(background & 7);
    if (depth == ColourDepth::rgb) {
        // A function-local static is built on the first call that gets here, so a program that
        // uses one depth never pays for the other table.
        static const ContrastTable exact = makeContrastTable(ColourDepth::rgb);
        return exact.foreground[fg][bg];
    }
    static const ContrastTable cube = makeContrastTable(ColourDepth::xterm256);
    return cube.foreground[fg][bg];
}

Rgb vgaColour(int colour) {
    return kVga[colour & 15];
}

Rgb xterm256Colour(int index) {
    // Clamped rather than masked: anything below 16 becomes black (16), anything above 255 the
    // lightest grey (255).
    return cubeOrGrey(index < 16 ? 16 : index > 255 ? 255 : index);
}

int nearestXterm256(Rgb rgb) {
    return nearest(rgb);
}

int ansiColour(int colour) {
    // Bit 3, the intensity, stays in place while the low three bits are reordered: 9 becomes 12.
    return (colour & 8) | kAnsiOrder[colour & 7];
}

std::string sgrForeground(int colour, ColourDepth depth) {
    return sgrColour(colour, depth, false);
}

std::string sgrBackground(int colour, ColourDepth depth) {
    return sgrColour(colour, depth, true);
}

}  // namespace talvo::tui
