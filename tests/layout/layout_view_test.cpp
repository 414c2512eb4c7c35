/*
 * Draws a layout window on a virtual terminal and compares its characters and colours cell by
 * cell, at rest and after keys, clicks and direct calls on the view. Positions are local to the
 * view: the key in row r, column c has its left border at x = 6c - 5 and its label on line y = 2r,
 * and the panel's definitions start at x = 12, y = 16. A test fills setup() first and then calls
 * open(), which inserts the window and draws it. After that, press() delivers a key together with
 * the commands it posts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/commands.h"
#include "core/key_shape.h"
#include "layout/layout_fixture.h"
#include "tui/commands.h"

namespace talvo::test {
namespace {

using tui::Attr;

constexpr Attr kNormal = 0x1E;
constexpr Attr kHighlight = 0x71;

std::string token(std::string_view name) {
    // The mark 0xF9 goes before and after the name, as a definition with a single token is stored.
    return "\xF9" + std::string(name) + "\xF9";
}

// Box characters by their look, for readable expectations.
std::string box(std::string_view pattern) {
    // A glyph of three UTF-8 bytes becomes one code page byte, so the result has one byte for each
    // screen cell and can be compared with text(). Other bytes are copied as they are: a box glyph
    // that is not in the table would come out as three cells.
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // Static, so the table is built once although it stands inside the loop.
        static const std::pair<std::string_view, char> kGlyphs[] = {
            {"┌", '\xDA'}, {"┐", '\xBF'}, {"└", '\xC0'}, {"┘", '\xD9'},
            {"─", '\xC4'}, {"│", '\xB3'}, {"├", '\xC3'}, {"┤", '\xB4'},
            {"┬", '\xC2'}, {"┴", '\xC1'}, {"┼", '\xC5'}, {"∙", '\xF9'}};
        bool found = false;
        for (const auto& [utf8, cp] : kGlyphs) {
            if (pattern.substr(i, utf8.size()) == utf8) {
                out.push_back(cp);
                i += utf8.size();
                found = true;
                break;
            }
        }
        if (!found) out.push_back(pattern[i++]);
    }
    return out;
}

TEST_F(LayoutFixture, GridLabelsCursorAndHelpLineOfAType2Setup) {
    setup().options.keyboardType = KeyboardType::preh;
    setup().keyAt(1, 1).lower() = token("Esc");
    setup().keyAt(1, 2).lower() = token("F1");
    setup().keyAt(1, 2).repeatLevels = 1;
    setup().keyAt(2, 2).shape = kJoinRight;  // shape bytes do not count on type 2
    setup().keyAt(2, 3).shape = kJoinLeft;
    open();
    EXPECT_EQ(text(0, 1, 74),
              box(" ┌─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┐"));
    // The dot at the right end of the F1 key is its repeat mark.
    EXPECT_EQ(text(0, 2, 20), box(" │ Esc │ F1 .│     │"));
    // The cross at x = 13 shows that the join of 2,2 and 2,3 is ignored: over a joined pair the
    // middle of the line has no stroke going down.
    EXPECT_EQ(text(0, 3, 20), box(" ├─────┼─────┼─────┼"));
    EXPECT_EQ(text(67, 13, 7), box("┼─────┤"));
    EXPECT_EQ(text(0, 15, 74),
              box(" └─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┘"));
    // The blanks at the end matter: on a type 5 setup the F9 hint for key shapes stands there.
    EXPECT_EQ(text(2, 20, 36), "Del-Clear Key  Alt-R:Toggle Repeat  ");
    // Only the five cells between the borders are highlighted; the borders at x = 1 and x = 7 keep
    // the normal colour.
    for (int x = 2; x <= 6; ++x)
        EXPECT_EQ(attr(x, 2), kHighlight) << x;  // the cursor key (1,1)
    EXPECT_EQ(attr(1, 2), kNormal);
    EXPECT_EQ(attr(7, 2), kNormal);
    EXPECT_EQ(attr(8, 2), kNormal);
    EXPECT_EQ(text(2, 16, 16), box("Lower def:∙Esc∙ "));
    EXPECT_EQ(attr(2, 16), kNormal);
    EXPECT_EQ(attr(12, 16), kHighlight);
}

TEST_F(LayoutFixture, CapsOfAType5SetupAreOneBoxWithTheirLabelCentred) {
    setup().options.keyboardType = KeyboardType::cherry;
    auto& s = setup();
    // A wide key at row 2, columns 3-4.
    s.keyAt(2, 3).shape = kJoinRight;
    s.keyAt(2, 4).shape = kJoinLeft;
    s.keyAt(2, 3).lower() = token("PrtScr");
    // A big key at rows 4-5, columns 3-4, and a tall key at rows 4-5, column 2 left of it.
    s.keyAt(4, 3).shape = 0x0C;
    s.keyAt(4, 4).shape = 0x14;
    s.keyAt(5, 3).shape = 0x28;
    s.keyAt(5, 4).shape = 0x30;
    s.keyAt(4, 2).shape = kJoinBelow;
    s.keyAt(5, 2).shape = kJoinAbove;
    // A wide key at row 6, columns 9-10, over another at row 7, columns 9-10.
    s.keyAt(6, 9).shape = kJoinRight;
    s.keyAt(6, 10).shape = kJoinLeft;
    s.keyAt(7, 9).shape = kJoinRight;
    s.keyAt(7, 10).shape = kJoinLeft;
    open();
    // The wide key: one box over X = 13 ... 25 with the label centred in 11 cells.
    EXPECT_EQ(text(13, 3, 13), box("┼─────┴─────┼"));
    // PrtScr leaves 5 of the 11 cells blank: 2 go to the left and 3 to the right, so an odd blank
    // falls on the right.
    EXPECT_EQ(text(13, 4, 13), box("│  PrtScr   │"));
    // The border between columns 3 and 4 stops at the cap: at x = 19 the line above it has no
    // stroke down and this one no stroke up.
    EXPECT_EQ(text(13, 5, 13), box("┼─────┬─────┼"));
    // The big key: no line between its halves, a blank at its middle; line 9 shows '│' at
    // X = 13 because the left neighbour is the lower half of a tall key, and '├' at X = 25.
    EXPECT_EQ(text(7, 7, 19), box("┼─────┼─────┴─────┼"));
    // At x = 7 the line stops as well, because the tall key to the right has no line between its
    // halves.
    EXPECT_EQ(text(7, 9, 19), box("┤     │           ├"));
    EXPECT_EQ(text(13, 10, 13), box("│           │"));
    // The lower wide key's top corner is '─' where the key above is a wide key's right half.
    EXPECT_EQ(ch(55, 13), 0xC4);
    EXPECT_EQ(ch(55, 15), 0xC4);
    EXPECT_EQ(text(2, 20, 55), "Del-Clear Key  Alt-R:Toggle Repeat  F9-Change Key Shape");
}

TEST_F(LayoutFixture, CursorBlockShowsAsOneArea) {
    setup().options.keyboardType = KeyboardType::cherry;
    setup().keyAt(1, 1).shape = 0x0C;
    setup().keyAt(1, 2).shape = 0x14;
    setup().keyAt(2, 1).shape = 0x28;
    setup().keyAt(2, 2).shape = 0x30;
    open();
    // Both label lines and the line between them, X = 2 ... 12, in the highlight colour.
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 12; ++x) {
            EXPECT_EQ(attr(x, y), kHighlight) << x << "," << y;
            EXPECT_EQ(ch(x, y) == ' ' || y == 2, true) << x << "," << y;
        }
    // The borders around the block, here the right and the lower one, are not part of the
    // highlight.
    EXPECT_EQ(attr(13, 2), kNormal);
    EXPECT_EQ(attr(2, 5), kNormal);
}

TEST_F(LayoutFixture, PanelShowsTheDefinitionsKeyCodeAndRepeatMarks) {
    KeyEntry& k = setup().keyAt(1, 1);
    k.lower() = ">" + std::string(59, 'x');
    k.definition[1] = std::string(60, 'y');
    k.keyCode = "\x1C\x18";
    // Bits 0 and 2 stand for Lower and Func2: the first and third panel lines show (rpt), the
    // Func1 line between them stays blank.
    k.repeatLevels = 0x05;
    open();
    EXPECT_EQ(text(12, 16, 26), "[Alt + Shift + $1C       ]");
    // The key code text takes 26 of the 40 cells, x = 12 to 37, which leaves 14 for the
    // definition; x = 52 is blank again.
    EXPECT_EQ(text(38, 16, 15), std::string(14, 'x') + " ");  // cut at 40 characters
    EXPECT_EQ(text(12, 17, 41), std::string(40, 'y') + " ");
    EXPECT_EQ(text(53, 16, 5), "(rpt)");
    EXPECT_EQ(attr(53, 16), 0x4E);
    EXPECT_EQ(text(53, 17, 5), "     ");
    EXPECT_EQ(attr(53, 17), 0x1F);
    EXPECT_EQ(text(53, 18, 5), "(rpt)");
    EXPECT_EQ(text(2, 2, 5), " <#>.");
}

TEST_F(LayoutFixture, KeysMoveTheCursorClearKeysAndToggleTheRepeat) {
    setup().keyAt(1, 2).lower() = token("F1");
    // The length is given because the second byte is 0: without it the string would end after
    // \x05.
    setup().keyAt(1, 2).keyCode = std::string("\x05\x00", 2);
    open();
    press(kbRight);
    EXPECT_EQ(view().cursorKey().column, 2);
    EXPECT_EQ(attr(8, 2), kHighlight);
    EXPECT_EQ(attr(2, 2), kNormal);
    press(kbAltR);
    EXPECT_EQ(setup().keyAt(1, 2).repeatLevels, 1);
    // The repeat of the Lower level is kept twice, in bit 0 of repeatLevels and in the key code's
    // second byte. A toggle has to change both, or the two disagree.
    EXPECT_EQ(setup().keyAt(1, 2).keyCode, std::string("\x05\x01", 2));
    EXPECT_EQ(text(53, 16, 5), "(rpt)");
    press(kbAltR);
    EXPECT_EQ(setup().keyAt(1, 2).repeatLevels, 0);
    EXPECT_EQ(setup().keyAt(1, 2).keyCode, std::string("\x05\x00", 2));
    press(kbDel);
    EXPECT_TRUE(setup().keyAt(1, 2).lower().empty());
    EXPECT_EQ(text(7, 2, 7), box("│     │"));

    // Keys the view turns into commands; program commands it holds off.
    press(kbAltX);
    press(kbF1);
    for (std::uint16_t command : {cmdAbout, cmdConfigureKeyboard, cmdExit, cmdProgramKeyboard}) {
        tui::Event e = tui::Event::command(command);
        app.handleEvent(e);
    }
    // The first two come from Alt-X and F1, the last two from the loop: cmdAbout and
    // cmdConfigureKeyboard do not reach the application.
    EXPECT_EQ(app.commands,
              (std::vector<std::uint16_t>{cmdExit, tui::cmdHelp, cmdExit, cmdProgramKeyboard}));
    press(kbEsc);  // closes the window
    // The window is already gone; without this the fixture's destructor would try to take it off
    // the desktop a second time.
    window = nullptr;
    EXPECT_FALSE(t.ctx.layoutWindowOpen);
}

TEST_F(LayoutFixture, ClicksSelectKeysWithoutSnapping) {
    setup().options.keyboardType = KeyboardType::cherry;
    setup().keyAt(3, 3).shape = kJoinRight;
    setup().keyAt(3, 4).shape = kJoinLeft;
    open();
    vt.click(screen(21, 6).x, screen(21, 6).y);  // the right half of the wide key
    // Has to be queued before the click is handled: the menu opens while handleEvent runs and
    // would otherwise wait for a key that never comes.
    vt.key(kbEsc);                               // closes the key menu the click opens
    tui::Event e;
    app.getEvent(e);
    app.handleEvent(e);
    EXPECT_EQ(view().cursorKey().row, 3);
    // The cursor stays on the half that was clicked, where an arrow move would have put it on 3,3.
    EXPECT_EQ(view().cursorKey().column, 4);
    EXPECT_EQ(view().shapeSelection(), kShapeWideRight);
    for (int x = 14; x <= 24; ++x)
        EXPECT_EQ(attr(x, 6), kNormal) << x;  // a partner shows no highlight
    EXPECT_EQ(attr(2, 2), kNormal);
}

TEST_F(LayoutFixture, KeypadPicture) {
    setup().options.keyboardType = KeyboardType::slatePad;
    setup().keypadMode = true;
    setup().keyAt(2, 5).lower() = token("7");
    open();
    EXPECT_EQ(view().cursorKey().row, 2);
    EXPECT_EQ(view().cursorKey().column, 5);
    // 27 cells from x = 24 take in one blank on each side of the pad, so a key drawn beside it
    // would show up.
    EXPECT_EQ(text(24, 3, 27), box(" ┌─────┬─────┬─────┬─────┐ "));
    EXPECT_EQ(text(24, 4, 27), box(" │  7  │     │     │     │ "));
    EXPECT_EQ(text(24, 5, 27), box(" ├─────┼─────┼─────┼─────┤ "));
    EXPECT_EQ(text(24, 9, 27), box(" ├─────┼─────┼─────┼─────┤ "));
    EXPECT_EQ(text(24, 10, 27), box(" │     │     │     │     │ "));
    EXPECT_EQ(text(24, 11, 27), box(" └─────┴─────┴─────┴─────┘ "));
    // The full grid has its upper border on this line; the pad starts two lines lower, with row 2.
    EXPECT_EQ(text(0, 1, 78), std::string(78, ' '));
    EXPECT_EQ(text(10, 20, 35), "Del-Clear Key   Alt-R:Toggle Repeat");
    EXPECT_EQ(attr(27, 4), kHighlight);
    // The cursor is on the pad's upper-left key, so neither Left nor Up may move it.
    press(kbLeft);
    press(kbUp);
    EXPECT_EQ(view().cursorKey().row, 2);
    EXPECT_EQ(view().cursorKey().column, 5);
    press(kbRight);
    press(kbDown);
    // Right and Down lead to 3,6, whose label cells run from x = 32 to 36.
    EXPECT_EQ(attr(33, 6), kHighlight);
    EXPECT_EQ(text(24, 5, 27), box(" ├─────┼─────┼─────┼─────┤ "));
}

TEST_F(LayoutFixture, ProgramModeWaitChangesOnlyTheCornerKeysAndTheSeconds) {
    t.ctx.awaitingProgramMode = true;
    open();
    view().secondsLeft = 15;
    view().drawView();
    EXPECT_EQ(text(18, 5, 41), "\xC9" + std::string(39, '\xCD') + "\xBB");
    EXPECT_EQ(text(18, 7, 41), "\xBA  To Start Program mode:               \xBA");
    EXPECT_EQ(text(18, 13, 41), "\xC8" + std::string(39, '\xCD') + "\xBC");
    EXPECT_EQ(text(36, 12, 15), " Waiting [ 15 ]");
    EXPECT_EQ(attr(36, 12), kHighlight);
    EXPECT_EQ(text(2, 20, 10), std::string(10, ' '));  // no help line
    app.flushScreen();
    // A copy, not a reference: the next draw changes the terminal's cells, and a reference would
    // compare them with themselves.
    const tui::CellBuffer before = vt.cells();
    view().blinkPhase = true;
    view().secondsLeft = 9;
    view().drawView();
    app.flushScreen();
    const tui::CellBuffer& after = vt.cells();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x) {
            // The loop covers the whole screen, so a change outside the view is caught too.
            if (before.at(x, y) == after.at(x, y)) continue;
            const tui::Point v = view().makeLocal({x, y});
            // The label cells of keys 1,1 and 1,12, the two ends of the top row.
            const bool corner = v.y == 2 && ((v.x >= 2 && v.x <= 6) || (v.x >= 68 && v.x <= 72));
            // " Waiting [ " fills x = 36 to 46, so the digits are at 47 and 48. The 9 is padded to
            // two cells, which wipes out the 1 of 15.
            const bool seconds = v.y == 12 && v.x >= 47 && v.x <= 48;
            EXPECT_TRUE(corner || seconds) << "changed at " << v.x << "," << v.y;
        }
    EXPECT_EQ(text(36, 12, 15), " Waiting [  9 ]");
    EXPECT_EQ(attr(2, 2), kHighlight);
    EXPECT_EQ(attr(72, 2), kHighlight);
}

TEST_F(LayoutFixture, MarkedKeysShowInBlackOnGreyUntilTheNextDraw) {
    setup().keyAt(2, 3).lower() = token("A");
    open();
    // Marking paints at once, without a drawView(), and puts the marked key's definition into the
    // panel though the cursor is still on 1,1.
    view().markKey(2, 3);
    EXPECT_EQ(attr(16, 4), 0x70);
    EXPECT_EQ(text(12, 16, 3), box("∙A∙"));
    EXPECT_EQ(attr(12, 16), 0x70);
    view().drawView();
    EXPECT_EQ(attr(16, 4), kNormal);
    EXPECT_EQ(attr(2, 2), kHighlight);
    // The panel is back on the cursor key 1,1, which has no definition.
    EXPECT_EQ(text(12, 16, 3), "   ");
}

}  // namespace
}  // namespace talvo::test
