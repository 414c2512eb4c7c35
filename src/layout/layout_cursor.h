// The layout view's cursor: moving it with the arrow keys over whole key caps, snapping it to a
// cap's origin, and the key under a mouse click. Pure functions over the setup.
#pragma once

#include <cstdint>
#include <optional>

#include "core/keyboard_setup.h"

namespace talvo {

struct Cursor {
    int row = 1;
    int column = 1;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

enum class CursorMove { up, down, left, right };

// Moves the cursor from a partner cell to its cap's origin (never below row or column 1).
Cursor snapToOrigin(const KeyboardSetup& setup, Cursor cursor);

// One arrow key. `selection` is the shape of the highlighted block (1 to 9); in shape-move
// mode the block moves one cell at a time and never snaps.
Cursor moveCursor(const KeyboardSetup& setup, Cursor cursor, CursorMove move, int selection,
                  bool shapeMoveMode);

// The key of a view-local point. Accepted points give the cell they fall on (which may lie
// outside the grid, below or right of it); in keypad mode only the pad's 16 keys are accepted.
std::optional<Cursor> keyAtPoint(const KeyboardSetup& setup, int x, int y);

}  // namespace talvo
