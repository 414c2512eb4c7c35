#include "tui/screen_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <vterm.h>

#include "platform/cp437.h"
#include "tui/vga_colours.h"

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

TEST(ScreenEncoder, ErasesBlanksAndRepeatsRunsWhereTheTerminalCan) {
    ScreenEncoder enc;
    enc.setFeatures({true, true});
    CellBuffer screen(80, 3, Cell{0xB0, 0x71});
    // A row of one glyph: the glyph once and a repeat count.
    EXPECT_EQ(enc.encode(screen, {}).substr(0, 26),
              "\x1b[H\x1b[0;34;47m\xe2\x96\x91\x1b[79b\r\n\xe2\x96\x91");
    // Blanks to the end of a row: erased in their colour, from where they start.
    screen.fill(Rect(30, 1, 80, 2), Cell{' ', 0x1F});
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[2;31H\x1b[97;44m\x1b[K");
    // Blanks inside a row: erased by count; what follows is reached by a move.
    screen.fill(Rect(10, 2, 40, 3), Cell{' ', 0x4E});
    screen.at(45, 2) = Cell{'x', 0x4E};
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[3;11H\x1b[93;41m\x1b[30X\x1b[35Cx");
    // Short runs are cheaper written out.
    screen.fill(Rect(0, 0, 3, 1), Cell{' ', 0x4E});
    EXPECT_EQ(enc.encode(screen, {}), "\x1b[H   ");
    // Without the features: every cell written.
    ScreenEncoder plain;
    CellBuffer row(80, 1, Cell{0xB0, 0x71});
    std::string glyphs;
    for (int i = 0; i < 80; ++i)
        glyphs += "\xe2\x96\x91";
    EXPECT_EQ(plain.encode(row, {}), "\x1b[H\x1b[0;34;47m" + glyphs + "\x1b[?25l");
    // A terminal that repeats only ASCII (tmux): the glyphs written out, letters repeated.
    ScreenEncoder ascii;
    ascii.setFeatures({true, true, ColourDepth::ansi16, true});
    EXPECT_EQ(ascii.encode(row, {}), "\x1b[H\x1b[0;34;47m" + glyphs + "\x1b[?25l");
    row.fill(Rect(0, 0, 80, 1), Cell{'x', 0x71});
    EXPECT_EQ(ascii.encode(row, {}), "\rx\x1b[79b");
}

// Whether a terminal's colour is VGA colour `vga` as sent in `depth`.
bool isColour(const VTermColor& c, int vga, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::ansi16:
            return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == ansiColour(vga);
        case ColourDepth::xterm256:
            return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == nearestXterm256(vgaColour(vga));
        case ColourDepth::rgb:
            return VTERM_COLOR_IS_RGB(&c) &&
                   (Rgb{c.rgb.red, c.rgb.green, c.rgb.blue} == vgaColour(vga));
    }
    return false;
}

// The terminal shows what the cells say, whatever the features: a random screen sequence
// encoded and played into a terminal emulator gives the same characters and colours.
TEST(ScreenEncoder, ATerminalShowsExactlyTheCellsWithEveryFeatureSet) {
    std::vector<TerminalFeatures> sets;
    for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::xterm256, ColourDepth::rgb})
        for (bool erase : {false, true})
            for (bool repeat : {false, true})
                sets.push_back({erase, repeat, depth});
    const std::uint8_t glyphs[] = {' ', ' ', ' ', 0, 'a', 'Z', 0xB0, 0xB1, 0xC4, 0xCD, 0x10, 0xFA};
    const Attr attrs[] = {0x07, 0x1F, 0x1E, 0x70, 0x71, 0x4E, 0x30, 0x8F, 0x78};
    for (const TerminalFeatures& f : sets) {
        std::mt19937 rng(7);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        VTerm* vt = vterm_new(25, 80);
        vterm_set_utf8(vt, 1);
        VTermScreen* vs = vterm_obtain_screen(vt);
        vterm_screen_reset(vs, 1);
        // The modes the terminal backend sets: no automatic wrap.
        const char modes[] = "\x1b[?7l";
        vterm_input_write(vt, modes, sizeof modes - 1);
        ScreenEncoder enc;
        enc.setFeatures(f);
        CellBuffer screen(80, 25, Cell{' ', 0x07});
        for (int frame = 0; frame < 200; ++frame) {
            for (int k = pick(6); k >= 0; --k) {
                const int x = pick(80), y = pick(25), w = 1 + pick(80 - x), h = 1 + pick(4);
                screen.fill(Rect(x, y, x + w, y + h),
                            Cell{glyphs[pick(std::size(glyphs))], attrs[pick(std::size(attrs))]});
            }
            const CursorState cursor{pick(80), pick(25), pick(2) == 0, pick(2) == 0};
            const std::string out = enc.encode(screen, cursor);
            vterm_input_write(vt, out.data(), out.size());
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 80; ++x) {
                    VTermScreenCell c{};
                    vterm_screen_get_cell(vs, VTermPos{y, x}, &c);
                    const Cell want = screen.at(x, y);
                    const char32_t ch = c.chars[0] ? c.chars[0] : U' ';
                    const std::string where = "erase " + std::to_string(f.erase) + " repeat " +
                                              std::to_string(f.repeat) + " colours " +
                                              std::to_string(static_cast<int>(f.colours)) +
                                              " frame " + std::to_string(frame) + " at " +
                                              std::to_string(x) + "," + std::to_string(y);
                    ASSERT_EQ(ch, cp437::toUnicode(want.ch)) << where;
                    ASSERT_TRUE(isColour(c.bg, (want.attr >> 4) & 7, f.colours)) << where;
                    if (want.ch != ' ' && want.ch != 0) {
                        ASSERT_TRUE(isColour(c.fg, want.attr & 0x0F, f.colours)) << where;
                        ASSERT_EQ(c.attrs.blink != 0, (want.attr & 0x80) != 0) << where;
                    }
                }
            }
            VTermPos pos{};
            vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
            if (cursor.visible) {
                ASSERT_EQ((Point{pos.col, pos.row}), (Point{cursor.x, cursor.y}));
            }
        }
        vterm_free(vt);
    }
}

TEST(ScreenEncoder, SgrForEveryColourDepth) {
    struct Case {
        Attr attr;
        ColourDepth depth;
        const char* want;
    };
    const Case cases[] = {
        {0x07, ColourDepth::ansi16, "37;40"},
        {0x70, ColourDepth::ansi16, "30;47"},
        {0x4E, ColourDepth::ansi16, "93;41"},
        {0x08, ColourDepth::ansi16, "90;40"},
        {0xCF, ColourDepth::ansi16, "97;41;5"},
        {0x7F, ColourDepth::xterm256, "38;5;231;48;5;248"},  // white on light grey
        {0x1E, ColourDepth::xterm256, "38;5;227;48;5;19"},   // yellow on blue
        {0xE8, ColourDepth::xterm256, "38;5;240;48;5;130;5"},
        {0x7F, ColourDepth::rgb, "38;2;255;255;255;48;2;170;170;170"},
        {0x3E, ColourDepth::rgb, "38;2;255;255;85;48;2;0;170;170"},  // yellow on cyan
    };
    for (const Case& c : cases)
        EXPECT_EQ(sgrParameters(c.attr, c.depth), c.want) << static_cast<int>(c.attr);
    // A change is one short sequence with only what changed.
    ScreenEncoder enc;
    enc.setFeatures({true, true, ColourDepth::xterm256});
    CellBuffer screen(80, 1, Cell{'x', 0x1E});
    enc.encode(screen, {});
    screen.at(0, 0) = Cell{'y', 0x1F};
    EXPECT_EQ(enc.encode(screen, {}), "\r\x1b[38;5;231my");
    // In the contrast design the text colour follows the background too: yellow moved on cyan,
    // the design's yellow on blue.
    ScreenEncoder contrast;
    contrast.setFeatures({.colours = ColourDepth::rgb, .contrast = true});
    CellBuffer row(80, 1, Cell{'x', 0x3E});
    const std::string first = contrast.encode(row, {});
    EXPECT_NE(first.find("\x1b[0;" + sgrParameters(0x3E, ColourDepth::rgb, true) + "m"),
              std::string::npos);
    EXPECT_EQ(first.find("38;2;255;255;85"), std::string::npos);
    row.at(0, 0) = Cell{'x', 0x1E};
    EXPECT_EQ(contrast.encode(row, {}), "\r\x1b[38;2;255;255;85;48;2;0;0;170mx");
    // Dark grey and white on grey both become the same darker grey: no SGR at all between
    // them (an empty one would reset the colours).
    row.fill(Rect(0, 0, 80, 1), Cell{'a', 0x78});
    contrast.encode(row, {});
    row.at(5, 0) = Cell{'b', 0x7F};
    EXPECT_EQ(contrast.encode(row, {}), "\x1b[1;6Hb");
}

}  // namespace
}  // namespace talvo::tui
