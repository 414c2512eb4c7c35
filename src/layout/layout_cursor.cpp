#include "layout/layout_cursor.h"

#include <algorithm>

#include "core/key_shape.h"

namespace talvo {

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
    if (setup.keypadMode) {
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
    // A tall or big block (or a partner) spans two rows, a wide or big one two columns.
    const bool tall = selection != kShapeSingle && selection != kShapeWide;
    const bool wide = selection != kShapeSingle && selection != kShapeTall;
    // Outside shape-move mode the cursor always lands on a cap's origin; the block being
    // positioned moves one cell at a time, onto partner cells too.
    const auto snap = [&](Cursor to) { return shapeMoveMode ? to : snapToOrigin(setup, to); };
    switch (move) {
        case CursorMove::down:
            if (c.row >= kRows) break;
            if (!tall) {
                ++c.row;
                c = snap(c);
            } else if (c.row < kRows - 1) {
                ++c.row;
                if (!shapeMoveMode) {
                    ++c.row;
                    c = snap(c);
                }
            }
            break;
        case CursorMove::up:
            if (c.row > 1) {
                --c.row;
                c = snap(c);
            }
            break;
        case CursorMove::right:
            if (c.column >= kColumns) break;
            if (!wide) {
                ++c.column;
                c = snap(c);
            } else if (c.column < kColumns - 1) {
                ++c.column;
                if (!shapeMoveMode) {
                    ++c.column;
                    c = snap(c);
                }
            }
            break;
        case CursorMove::left:
            if (c.column > 1) {
                --c.column;
                c = snap(c);
            }
            break;
    }
    return c;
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
