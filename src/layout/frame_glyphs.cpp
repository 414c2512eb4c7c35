/*
 * Chooses box characters from the joins around a corner. A join removes the line between two
 * cells, and the glyph is the one whose arms match the lines that remain. The grid's edges are
 * tested first, since no lines lead out of the grid.
 */
#include "layout/frame_glyphs.h"

#include "core/key_shape.h"

namespace talvo {

std::uint8_t gridCornerGlyph(const GridCorner& g) {
    if (g.row == 1) {
        if (g.column == 1) return kBoxTopLeft;
        return (g.shape & kJoinLeft) ? kBoxHorizontal : kBoxTeeDown;
    }
    if (g.shape & kJoinLeft) {
        // The corner lies on the line between two joined cells: inside a big cap it is blank.
        if (g.above & kJoinBelow) return ' ';
        return (g.above & kJoinLeft) ? kBoxHorizontal : kBoxTeeUp;
    }
    if (g.shape & kJoinAbove) {
        return (g.column == 1 || (g.left & kJoinAbove)) ? kBoxVertical : kBoxTeeLeft;
    }
    if (g.column == 1) return kBoxTeeRight;
    if (!g.shapes) return kBoxCross;
    // Left and its upper neighbour are one cap, so the arm to the left is missing.
    if (g.left & kJoinAbove) return kBoxTeeRight;
    if (g.above & kJoinLeft) return kBoxTeeDown;
    return kBoxCross;
}

std::uint8_t topEdgeGlyph(std::uint8_t corner) {
    // These characters have no arm to the right, so the edge after them stays blank.
    const bool open = corner == ' ' || corner == kBoxVertical || corner == kBoxTeeLeft;
    return open ? ' ' : kBoxHorizontal;
}

std::uint8_t padCornerGlyph(int row, int column) {
    const bool left = column == kPadFirstColumn, right = column == kPadLastColumn + 1;
    if (row == kPadFirstRow) return left ? kBoxTopLeft : right ? kBoxTopRight : kBoxTeeDown;
    if (row == kPadLastRow + 1) return left ? kBoxBottomLeft : right ? kBoxBottomRight : kBoxTeeUp;
    return left ? kBoxTeeRight : right ? kBoxTeeLeft : kBoxCross;
}

}  // namespace talvo
