#include "layout/layout_cursor.h"

#include <algorithm>

#include "core/key_shape.h"

namespace talvo {

namespace {

// The keypad model's cursor stays on the pad.
Cursor moveOnPad(Cursor c, CursorMove move) {
    switch (move) {
        case CursorMove::down:
            if (c.row < 5) ++c.row;
            break;
        case CursorMove::up:
            if (c.row > 2) --c.row;
            break;
        case CursorMove::right:
            if (c.column < 8) ++c.column;
            break;
        case CursorMove::left:
            if (c.column > 5) --c.column;
            break;
    }
    return c;
}

// A step down or right along `at` (a row or column up to `last`): past the whole block where it
// spans two, one cell at a time while it is being positioned, never off the grid. False when
// the cursor stays.
bool forward(int& at, int last, bool spansTwo, bool shapeMoveMode) {
    if (at >= last || (spansTwo && at >= last - 1)) return false;
    at += (spansTwo && !shapeMoveMode) ? 2 : 1;
    return true;
}

}  // namespace

Cursor snapToOrigin(const KeyboardSetup& setup, Cursor c) {
    switch (keyShape(setup, c.row, c.column)) {
        case kShapeTallLower:
        case kShapeBigLowerLeft:
            --c.row;
            break;
        case kShapeWideRight:
        case kShapeBigUpperRight:
            --c.column;
            break;
        case kShapeBigLowerRight:
            --c.row;
            --c.column;
            break;
        default:
            break;
    }
    c.row = std::max(c.row, 1);
    c.column = std::max(c.column, 1);
    return c;
}

Cursor moveCursor(const KeyboardSetup& setup, Cursor c, CursorMove move, int selection,
                  bool shapeMoveMode) {
    if (setup.keypadMode) return moveOnPad(c, move);
    // A tall or big block (or a partner) spans two rows, a wide or big one two columns.
    const bool tall = selection != kShapeSingle && selection != kShapeWide;
    const bool wide = selection != kShapeSingle && selection != kShapeTall;
    switch (move) {
        case CursorMove::down:
            if (forward(c.row, kRows, tall, shapeMoveMode)) break;
            return c;
        case CursorMove::right:
            if (forward(c.column, kColumns, wide, shapeMoveMode)) break;
            return c;
        case CursorMove::up:
            if (c.row <= 1) return c;
            --c.row;
            break;
        case CursorMove::left:
            if (c.column <= 1) return c;
            --c.column;
            break;
    }
    // Outside shape-move mode the cursor always lands on a cap's origin; the block being
    // positioned moves one cell at a time, onto partner cells too.
    return shapeMoveMode ? c : snapToOrigin(setup, c);
}

std::optional<Cursor> keyAtPoint(const KeyboardSetup& setup, int x, int y) {
    // Integer division truncates towards zero, so the grid's own border (X or Y of 0) still
    // belongs to column or row 1; the right and lower borders belong to column 12 and row 7.
    Cursor c{(y - 1) / 2 + 1, (x - 1) / 6 + 1};
    if (x == 73) --c.column;
    if (y == 15) --c.row;
    if (setup.keypadMode && (c.column < 5 || c.column > 8 || c.row < 2 || c.row > 5))
        return std::nullopt;
    return c;
}

}  // namespace talvo
