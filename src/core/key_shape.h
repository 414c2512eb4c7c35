// Multi-cell key caps of the type-5 keyboard: what a cell's join bits make of it, and clearing a
// key with the cells of its cap. Pure functions over the setup.
#pragma once

#include <cstdint>

#include "core/keyboard_setup.h"

namespace talvo {

// Shape codes: origins (1 to 4), partners (5 to 9) and cells whose joins do not agree (99).
inline constexpr int kShapeSingle = 1;
inline constexpr int kShapeTall = 2;           // upper half of a tall key
inline constexpr int kShapeWide = 3;           // left half of a wide key
inline constexpr int kShapeBig = 4;            // upper-left quarter of a big key
inline constexpr int kShapeTallLower = 5;      // origin above
inline constexpr int kShapeWideRight = 6;      // origin to the left
inline constexpr int kShapeBigUpperRight = 7;  // origin to the left
inline constexpr int kShapeBigLowerLeft = 8;   // origin above
inline constexpr int kShapeBigLowerRight = 9;  // origin above and to the left
inline constexpr int kShapeInconsistent = 99;

// The shape code of the cell at (row, column). Every cell is single unless the keyboard type is
// 5 and the setup is not in keypad mode. A join that points outside the grid counts as returned.
int keyShape(const KeyboardSetup& setup, int row, int column);

// The empty code (two zero bytes) and three empty definitions; repeat flags and shape stay.
void clearKey(KeyEntry& key);

// Clears the key at (row, column) and the other cells of its cap, by its shape; an
// inconsistent cell clears nothing. Cells outside the grid are skipped.
void clearKeyCap(KeyboardSetup& setup, int row, int column);

// Makes (row, column) the origin of a cap of `shape` (1 single, 2 tall, 3 wide, 4 big): the old
// cap's partners that the new one does not reuse are unlinked, the new partners are linked and
// emptied (the origin keeps its definitions), and any cell left inconsistent becomes a single
// key. Cells outside the grid are skipped. True when the shape changed.
bool applyShape(KeyboardSetup& setup, int row, int column, int shape);

}  // namespace talvo
