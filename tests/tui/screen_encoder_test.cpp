#include "tui/screen_encoder.h"

#include <gtest/gtest.h>

#include <random>

#include <vterm.h>

#include "platform/cp437.h"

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
}

// The terminal shows what the cells say, whatever the features: a random screen sequence
// encoded and played into a terminal emulator gives the same characters and colours.
TEST(ScreenEncoder, ATerminalShowsExactlyTheCellsWithEveryFeatureSet) {
    constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const TerminalFeatures sets[] = {{false, false}, {true, false}, {false, true}, {true, true}};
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
                    ASSERT_EQ(ch, cp437::toUnicode(want.ch))
                        << "erase " << f.erase << " repeat " << f.repeat << " frame " << frame
                        << " at " << x << "," << y;
                    ASSERT_EQ(c.bg.indexed.idx, kAnsi[(want.attr >> 4) & 7]) << x << "," << y;
                    if (want.ch != ' ' && want.ch != 0) {
                        ASSERT_EQ(c.fg.indexed.idx, (want.attr & 8) + kAnsi[want.attr & 7])
                            << x << "," << y;
                        ASSERT_EQ(c.attrs.blink != 0, (want.attr & 0x80) != 0) << x << "," << y;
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

TEST(ScreenEncoder, SgrForEveryColour) {
    EXPECT_EQ(sgrParameters(0x07), "37;40");
    EXPECT_EQ(sgrParameters(0x70), "30;47");
    EXPECT_EQ(sgrParameters(0x4E), "93;41");
    EXPECT_EQ(sgrParameters(0x08), "90;40");
    EXPECT_EQ(sgrParameters(0xCF), "97;41;5");
}

TEST(TerminalFeatures, ByNameAndDeviceClass) {
    struct Case {
        const char* term;
        int deviceClass;
        TerminalFeatures want;
    };
    const Case cases[] = {
        {"xterm-256color", 64, {true, true}},  // xterm
        {"xterm-256color", 65, {true, true}},  // VTE
        {"xterm-kitty", 62, {true, true}},    {"foot", 62, {true, true}},
        {"xterm-256color", 1, {true, false}},  // calls itself xterm, answers as a VT100
        {"xterm-256color", 0, {true, false}},  // no answer
        {"linux", 6, {true, false}},           // the Linux console: no REP
        {"linux", 62, {true, false}},         {"tmux-256color", 62, {false, false}},
        {"screen", 1, {false, false}},        {"vt100", 1, {false, false}},
        {"dumb", 0, {false, false}},          {"", 64, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalFeatures(c.term, c.deviceClass), c.want)
            << c.term << " " << c.deviceClass;
}

}  // namespace
}  // namespace talvo::tui
