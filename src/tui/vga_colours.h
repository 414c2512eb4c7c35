// The 16 colours of the VGA text screen, which the program's screens were designed for, and the
// SGR parameters that give a terminal one of them: as an ANSI colour number (shown in the
// terminal's palette), as the nearest xterm-256 colour of the cube and grey ramp (indices 16 to
// 255) or as its exact RGB value. Pure.
#pragma once

#include <cstdint>
#include <string>

#include "tui/terminal_profile.h"

namespace talvo::tui {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// VGA colour 0 to 15 in the PC attribute's order: black, blue, green, cyan, red, magenta,
// brown, light grey, dark grey, light blue, ... yellow, white.
Rgb vgaColour(int colour);
// The colour of xterm-256 index 16 to 255 (the 6 x 6 x 6 cube, then the 24 greys).
Rgb xterm256Colour(int index);
// The xterm-256 index (16 to 255) nearest to `rgb`.
int nearestXterm256(Rgb rgb);
// The ANSI colour number 0 to 15 of a VGA colour (ANSI counts red before blue).
int ansiColour(int colour);

// The SGR parameters that set the foreground, or the background, to VGA colour `colour`.
std::string sgrForeground(int colour, ColourDepth depth);
std::string sgrBackground(int colour, ColourDepth depth);

// The contrast ratio of two colours, 1 to 21 (WCAG 2: the lighter's relative luminance + 0.05
// over the darker's + 0.05).
double contrastRatio(Rgb a, Rgb b);
// The least contrast of text against its background in the contrast design (WCAG AA).
inline constexpr double kMinContrast = 4.5;

// The contrast design (TALVO_COLORS=contrast): text of VGA colour `text` on VGA colour
// `background`, where the pair is under kMinContrast as `depth` (24-bit or xterm-256) sends it,
// is moved to the nearest colour of the same hue that reaches it; the background stays. A text
// colour the same as its background (nothing to read) stays too. The SGR parameters of the
// foreground.
std::string sgrContrastForeground(int text, int background, ColourDepth depth);

}  // namespace talvo::tui
