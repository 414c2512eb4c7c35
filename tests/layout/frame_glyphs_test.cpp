// The frame's corner characters from the caps around each corner.
#include "layout/frame_glyphs.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/key_shape.h"

namespace talvo {
namespace {

// After row and column, a corner takes the join bits of three caps: the one to its lower right,
// the one above that and the one to the left of it. A join removes the line between two caps, so
// each glyph keeps just the arms that are left. With kL and kR below the corner, the downward arm
// goes and a cross becomes a tee pointing up.
TEST(FrameGlyphs, GridCornersFollowTheCapsAroundThem) {
    constexpr std::uint8_t kL = kJoinLeft, kA = kJoinAbove, kB = kJoinBelow, kR = kJoinRight;
    struct Row {
        GridCorner corner;
        std::uint8_t glyph;
        const char* what;
    };
    // Joins are given from both sides, as kL on one cap and kR on its left neighbour. The false in
    // one row turns shapes off.
    const std::vector<Row> rows = {
        {{1, 1, 0, 0, 0, true}, kBoxTopLeft, "top-left of the grid"},
        {{1, 5, 0, 0, 0, true}, kBoxTeeDown, "top edge between single keys"},
        {{1, 5, kL, 0, kR, true}, kBoxHorizontal, "top edge over a wide cap"},
        {{3, 1, 0, 0, 0, true}, kBoxTeeRight, "left edge between single keys"},
        {{3, 1, kA, kB, 0, true}, kBoxVertical, "left edge beside a tall cap"},
        {{3, 4, 0, 0, 0, true}, kBoxCross, "between four single keys"},
        {{3, 4, 0, 0, 0, false}, kBoxCross, "no shapes: always a cross"},
        {{3, 4, kA, kB, 0, true}, kBoxTeeLeft, "top of a tall cap's lower cell"},
        {{3, 4, kA, kB | kR, kA | kR, true}, kBoxVertical, "inside a big cap's left column"},
        {{3, 4, kL, 0, kR, true}, kBoxTeeUp, "below two single keys, over a wide cap"},
        {{3, 4, kL, kL, kR, true}, kBoxHorizontal, "between two wide caps"},
        {{3, 4, kL | kA, kB | kL, kR | kA, true}, ' ', "the middle of a big cap"},
        {{3, 4, 0, 0, kA, true}, kBoxTeeRight, "right of a tall cap"},
        {{3, 4, 0, kL, 0, true}, kBoxTeeDown, "below a wide cap"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(gridCornerGlyph(row.corner), row.glyph) << row.what;
}

// A top edge runs to the right from its corner, so it is blank where the corner glyph has no arm
// on that side: a blank, a vertical line or a tee pointing left.
TEST(FrameGlyphs, TopEdgesAreBlankWhereTheCornerOpensACap) {
    EXPECT_EQ(topEdgeGlyph(' '), ' ');
    EXPECT_EQ(topEdgeGlyph(kBoxVertical), ' ');
    EXPECT_EQ(topEdgeGlyph(kBoxTeeLeft), ' ');
    for (std::uint8_t corner : {kBoxTopLeft, kBoxTeeDown, kBoxCross, kBoxTeeUp, kBoxHorizontal})
        EXPECT_EQ(topEdgeGlyph(corner), kBoxHorizontal);
}

TEST(FrameGlyphs, ThePadIsOneBoxOfFourByFour) {
    const std::vector<std::vector<std::uint8_t>> pad = {
        {kBoxTopLeft, kBoxTeeDown, kBoxTeeDown, kBoxTeeDown, kBoxTopRight},
        {kBoxTeeRight, kBoxCross, kBoxCross, kBoxCross, kBoxTeeLeft},
        {kBoxTeeRight, kBoxCross, kBoxCross, kBoxCross, kBoxTeeLeft},
        {kBoxTeeRight, kBoxCross, kBoxCross, kBoxCross, kBoxTeeLeft},
        {kBoxBottomLeft, kBoxTeeUp, kBoxTeeUp, kBoxTeeUp, kBoxBottomRight},
    };
    // Four cells in a row need five corners. The pad's first corner is at row 2, column 5, hence
    // the offsets; the last is at row 6, column 9.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(padCornerGlyph(r + 2, c + 5), pad[r][c]) << r + 2 << "," << c + 5;
}

}  // namespace
}  // namespace talvo
