/*
 * Checks where the layout cursor goes on an arrow move and which cell a mouse point falls on, both
 * on the full grid of 7 rows by 12 columns and on the pad of rows 2 to 5, columns 5 to 8. The last
 * argument of moveCursor chooses between two ways of moving. With false the cursor steps from cap
 * to cap and lands on a cap's upper-left cell; with true a block moves one cell at a time,
 * whatever caps lie beneath it. cherry() builds the setups with joined keys from lists of shape
 * bytes.
 */
#include "layout/layout_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/key_shape.h"

namespace talvo {
namespace {

struct Join {
    int row, column;
    // Bits for the joined sides: 0x04 below, 0x08 right, 0x10 left, 0x20 above. Each cell of a cap
    // needs its own entry, or the cap is only half joined.
    std::uint8_t shape;
};

KeyboardSetup cherry(const std::vector<Join>& joins) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = KeyboardType::cherry;
    for (const Join& j : joins)
        s.keyAt(j.row, j.column).shape = j.shape;
    return s;
}

TEST(LayoutCursor, ArrowsStepOverWholeCaps) {
    // The upper-left cell joins right and below, 0x08 + 0x04 = 0x0C; the lower-right one joins
    // left and above, 0x10 + 0x20 = 0x30.
    const std::vector<Join> big = {{6, 4, 0x0C}, {6, 5, 0x14}, {7, 4, 0x28}, {7, 5, 0x30}};
    const std::vector<Join> tall = {{6, 1, 0x04}, {7, 1, 0x20}};
    // One wide key ends at the right edge, where a move right must stay put; the other has room,
    // and a move right must pass both its halves, from 2,3 to 2,5.
    const std::vector<Join> wide = {{3, 11, 0x08}, {3, 12, 0x10}, {2, 3, 0x08}, {2, 4, 0x10}};
    struct Case {
        std::vector<Join> joins;
        Cursor from;
        CursorMove move;
        Cursor to;
    };
    const std::vector<Case> cases = {
        {{}, {1, 1}, CursorMove::up, {1, 1}},
        {{}, {7, 12}, CursorMove::down, {7, 12}},
        {{}, {7, 12}, CursorMove::right, {7, 12}},
        {{}, {2, 2}, CursorMove::left, {2, 1}},
        // Down from row 5 onto the upper-right quarter of a big key lands on its origin.
        {big, {5, 5}, CursorMove::down, {6, 4}},
        {big, {6, 4}, CursorMove::down, {6, 4}},  // rows 6-7: nowhere to go
        {big, {6, 4}, CursorMove::right, {6, 6}},
        {big, {6, 6}, CursorMove::left, {6, 4}},
        {big, {7, 6}, CursorMove::left, {6, 4}},  // onto the lower-right quarter
        {tall, {6, 1}, CursorMove::down, {6, 1}},
        {tall, {5, 1}, CursorMove::down, {6, 1}},
        {wide, {3, 11}, CursorMove::right, {3, 11}},  // columns 11-12: nowhere to go
        {wide, {2, 3}, CursorMove::right, {2, 5}},
        {wide, {3, 10}, CursorMove::right, {3, 11}},
        {wide, {4, 12}, CursorMove::up, {3, 11}},
    };
    for (const Case& c : cases) {
        const KeyboardSetup s = cherry(c.joins);
        // Outside shape-move mode the block is the cap under the cursor, so its size is read from
        // the setup and not given by the case.
        const int selection = keyShape(s, c.from.row, c.from.column);
        const Cursor to = moveCursor(s, c.from, c.move, selection, false);
        EXPECT_EQ(to, c.to) << c.from.row << "," << c.from.column << " move "
                            << static_cast<int>(c.move);
    }
}

TEST(LayoutCursor, ShapeMoveModeMovesTheBlockCellByCellInsideTheGrid) {
    const KeyboardSetup s = cherry({});
    EXPECT_EQ(moveCursor(s, {5, 1}, CursorMove::down, kShapeBig, true), (Cursor{6, 1}));
    // The cursor is the block's upper-left cell: a big block at 6,1 already covers row 7.
    EXPECT_EQ(moveCursor(s, {6, 1}, CursorMove::down, kShapeBig, true), (Cursor{6, 1}));
    EXPECT_EQ(moveCursor(s, {1, 10}, CursorMove::right, kShapeWide, true), (Cursor{1, 11}));
    // The block covers columns 11 and 12, the last two.
    EXPECT_EQ(moveCursor(s, {1, 11}, CursorMove::right, kShapeWide, true), (Cursor{1, 11}));
    // A wide block is one row high, so it may go down to row 7; the move leaves its column alone.
    EXPECT_EQ(moveCursor(s, {6, 12}, CursorMove::down, kShapeWide, true), (Cursor{7, 12}));
}

TEST(LayoutCursor, ShapeMoveModeCrossesAndLandsOnMultiCellCaps) {
    // A wide key at (3,1)-(3,2), a tall one at (5,4)-(6,4) and a big one at (1,8)-(2,9).
    const KeyboardSetup s = cherry({{3, 1, 0x08},
                                    {3, 2, 0x10},
                                    {5, 4, 0x04},
                                    {6, 4, 0x20},
                                    {1, 8, 0x0C},
                                    {1, 9, 0x14},
                                    {2, 8, 0x28},
                                    {2, 9, 0x30}});
    struct Case {
        Cursor from;
        CursorMove move;
        // The block being moved, which need not match the cap it stands on.
        int selection;
        Cursor to;
    };
    // Nothing snaps to a cap's first cell here: right from 3,1 gives 3,2, the right half, where a
    // plain arrow move would go on to 3,3.
    const std::vector<Case> cases = {
        {{3, 1}, CursorMove::right, kShapeSingle, {3, 2}},  // onto the right half
        {{3, 2}, CursorMove::right, kShapeSingle, {3, 3}},
        {{3, 3}, CursorMove::left, kShapeSingle, {3, 2}},
        {{4, 2}, CursorMove::up, kShapeSingle, {3, 2}},
        {{2, 2}, CursorMove::down, kShapeSingle, {3, 2}},
        {{4, 4}, CursorMove::down, kShapeWide, {5, 4}},
        {{5, 4}, CursorMove::down, kShapeWide, {6, 4}},  // onto the lower half
        {{7, 4}, CursorMove::up, kShapeTall, {6, 4}},
        {{2, 10}, CursorMove::left, kShapeBig, {2, 9}},  // onto the lower-right quarter
        {{1, 9}, CursorMove::down, kShapeBig, {2, 9}},
        {{1, 7}, CursorMove::right, kShapeTall, {1, 8}},
        {{1, 8}, CursorMove::right, kShapeTall, {1, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveCursor(s, c.from, c.move, c.selection, true), c.to)
            << c.from.row << "," << c.from.column << " move " << static_cast<int>(c.move)
            << " block " << c.selection;
}

TEST(LayoutCursor, KeypadKeepsToThePad) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = KeyboardType::slatePad;
    s.keypadMode = true;
    // 2,5 and 5,8 are opposite corners of the pad. The grid goes on beyond them, but these four
    // moves would leave the pad.
    EXPECT_EQ(moveCursor(s, {2, 5}, CursorMove::up, 1, false), (Cursor{2, 5}));
    EXPECT_EQ(moveCursor(s, {2, 5}, CursorMove::left, 1, false), (Cursor{2, 5}));
    EXPECT_EQ(moveCursor(s, {5, 8}, CursorMove::down, 1, false), (Cursor{5, 8}));
    EXPECT_EQ(moveCursor(s, {5, 8}, CursorMove::right, 1, false), (Cursor{5, 8}));
    EXPECT_EQ(moveCursor(s, {3, 6}, CursorMove::right, 1, false), (Cursor{3, 7}));
    // A point on a key outside the pad gives no cell, so the result has to be tested before it is
    // used.
    EXPECT_FALSE(keyAtPoint(s, 10, 5));  // column 2
    EXPECT_FALSE(keyAtPoint(s, 30, 1));  // row 1
    EXPECT_EQ(keyAtPoint(s, 30, 3), (Cursor{2, 5}));
}

TEST(LayoutCursor, MouseCells) {
    KeyboardSetup s;
    s.newSetup();
    struct Case {
        int x, y;
        Cursor cell;
    };
    // A cell is six columns wide and two rows high, its left and upper borders included: x 1 to 6
    // is column 1, x 7 begins column 2. By that count x 73 would be column 13 and y 15 row 8, but
    // the outer borders go to the last key. A cell that comes back may still lie outside the grid,
    // as 8,7 and 2,13 do.
    const std::vector<Case> cases = {
        {0, 0, {1, 1}},    {1, 1, {1, 1}},    {6, 2, {1, 1}},
        {7, 2, {1, 2}},    {73, 14, {7, 12}},  // the right border of column 12
        {72, 15, {7, 12}},                     // the lower border of row 7
        {40, 16, {8, 7}},                      // the information panel: accepted, outside the grid
        {76, 3, {2, 13}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyAtPoint(s, c.x, c.y), c.cell) << c.x << "," << c.y;
}

}  // namespace
}  // namespace talvo
