/*
 * Derives key caps from the join bits of neighbouring cells, and empties or rebuilds them. No cap
 * is stored as an object: keyShape works out a cell's role from its own bits and its neighbours'
 * answering bits, and clearKeyCap and applyShape both start from that role. Two offset tables then
 * turn the role into cells to visit, one for emptying a cap and one for taking an old cap apart.
 * The setup passed in is the only state changed.
 */
#include "core/key_shape.h"

#include <array>
#include <span>

namespace talvo {
namespace {

struct Offset {
    int row;
    int column;
};

// keyAt does not check its arguments, so cells computed from an offset are tested here first. The
// cell below (7, 3) would be (8, 3), which is refused.
bool inside(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

std::uint8_t shapeAt(const KeyboardSetup& s, int row, int column) {
    return s.keyAt(row, column).shape;
}

// The other cells of a cap that Del empties, relative to the cell it is pressed on.
std::span<const Offset> capPartners(int shape) {
    // The arrays are static because the returned span only points at them; plain locals would be
    // gone by the time the caller loops over it.
    static constexpr std::array<Offset, 0> kNone{};
    static constexpr std::array<Offset, 1> kBelow{{{1, 0}}};
    static constexpr std::array<Offset, 1> kRight{{{0, 1}}};
    static constexpr std::array<Offset, 3> kBig{{{0, 1}, {1, 0}, {1, 1}}};
    static constexpr std::array<Offset, 1> kAbove{{{-1, 0}}};
    static constexpr std::array<Offset, 1> kLeft{{{0, -1}}};
    static constexpr std::array<Offset, 3> kUpperRight{{{0, -1}, {1, 0}, {1, -1}}};
    static constexpr std::array<Offset, 3> kLowerLeft{{{0, 1}, {-1, 0}, {-1, 1}}};
    static constexpr std::array<Offset, 3> kLowerRight{{{0, -1}, {-1, 0}, {-1, -1}}};
    switch (shape) {
        case kShapeTall:
            return kBelow;
        case kShapeWide:
            return kRight;
        case kShapeBig:
            return kBig;
        case kShapeTallLower:
            return kAbove;
        case kShapeWideRight:
            return kLeft;
        case kShapeBigUpperRight:
            return kUpperRight;
        case kShapeBigLowerLeft:
            return kLowerLeft;
        case kShapeBigLowerRight:
            return kLowerRight;
        default:
            return kNone;
    }
}

// The old cap's cells that a new shape does not reuse, by old shape (2 to 9) and new shape
// (1 to 4).
std::span<const Offset> unlinkedCells(int oldShape, int newShape) {
    // Offsets count from the cell being reshaped, which need not be the old cap's origin.
    static constexpr Offset kBelow{1, 0}, kRightO{0, 1}, kBelowRight{1, 1}, kAboveO{-1, 0},
        kLeftO{0, -1}, kBelowLeft{1, -1}, kAboveRight{-1, 1}, kAboveLeft{-1, -1};
    static constexpr std::array<Offset, 1> kB{{kBelow}}, kR{{kRightO}}, kA{{kAboveO}}, kL{{kLeftO}};
    static constexpr std::array<Offset, 3> kRbBr{{kRightO, kBelow, kBelowRight}};
    static constexpr std::array<Offset, 2> kRBr{{kRightO, kBelowRight}},
        kBBr{{kBelow, kBelowRight}};
    static constexpr std::array<Offset, 3> kLbBl{{kLeftO, kBelow, kBelowLeft}};
    static constexpr std::array<Offset, 2> kLBl{{kLeftO, kBelowLeft}};
    static constexpr std::array<Offset, 3> kAArR{{kAboveO, kAboveRight, kRightO}};
    static constexpr std::array<Offset, 2> kAAr{{kAboveO, kAboveRight}};
    static constexpr std::array<Offset, 3> kAlAL{{kAboveLeft, kAboveO, kLeftO}};
    static constexpr std::array<Offset, 0> kNoCells{};
    const int n = newShape;
    switch (oldShape) {
        case kShapeTall:
            // The cast gives both branches of the conditional one type, since arrays of different
            // lengths have none in common.
            return (n == kShapeSingle || n == kShapeWide) ? std::span<const Offset>(kB) : kNoCells;
        case kShapeWide:
            return (n == kShapeSingle || n == kShapeTall) ? std::span<const Offset>(kR) : kNoCells;
        case kShapeBig:
            if (n == kShapeSingle) return kRbBr;
            if (n == kShapeTall) return kRBr;
            if (n == kShapeWide) return kBBr;
            return kNoCells;
        case kShapeTallLower:
            // New caps grow only to the right and downwards, so a lower half that becomes an
            // origin can never reuse the cell above it.
            return kA;
        case kShapeWideRight:
            return kL;
        case kShapeBigUpperRight:
            // An upper-right quarter made tall or big goes on using the cell below it, so only the
            // left and below-left cells are released. Made single or wide, it gives up the cell
            // below as well.
            return (n == kShapeSingle || n == kShapeWide) ? std::span<const Offset>(kLbBl) : kLBl;
        case kShapeBigLowerLeft:
            return (n == kShapeSingle || n == kShapeTall) ? std::span<const Offset>(kAArR) : kAAr;
        case kShapeBigLowerRight:
            return kAlAL;
        default:
            return kNoCells;
    }
}

}  // namespace

int keyShape(const KeyboardSetup& setup, int row, int column) {
    if (!hasKeyShapes(setup)) return kShapeSingle;
    const std::uint8_t s = shapeAt(setup, row, column);
    // A cap spans at most two cells each way, so joins to opposite sides contradict each other.
    // Past this test nine combinations remain: no join, four single joins and four corners.
    if (((s & kJoinBelow) && (s & kJoinAbove)) || ((s & kJoinRight) && (s & kJoinLeft)))
        return kShapeInconsistent;
    // Each join must be answered by the neighbour's opposite join: 0x0C at (1, 1) needs 0x10 set
    // in (1, 2) and 0x20 set in (2, 1). The position test comes first so that no cell outside the
    // grid is read. The diagonal cell is not looked at.
    if (row > 1 && (s & kJoinAbove) && !(shapeAt(setup, row - 1, column) & kJoinBelow))
        return kShapeInconsistent;
    if (row < kRows && (s & kJoinBelow) && !(shapeAt(setup, row + 1, column) & kJoinAbove))
        return kShapeInconsistent;
    if (column > 1 && (s & kJoinLeft) && !(shapeAt(setup, row, column - 1) & kJoinRight))
        return kShapeInconsistent;
    if (column < kColumns && (s & kJoinRight) && !(shapeAt(setup, row, column + 1) & kJoinLeft))
        return kShapeInconsistent;
    // The mask keeps just the four join bits, so other bits in a stored shape byte do not affect
    // the result.
    switch (s & 0x3C) {
        case 0x00:
            return kShapeSingle;
        case kJoinBelow:
            return kShapeTall;
        case kJoinRight:
            return kShapeWide;
        case kJoinBelow | kJoinRight:
            return kShapeBig;
        case kJoinAbove:
            return kShapeTallLower;
        case kJoinLeft:
            return kShapeWideRight;
        case kJoinBelow | kJoinLeft:
            return kShapeBigUpperRight;
        case kJoinAbove | kJoinRight:
            return kShapeBigLowerLeft;
        default:  // kJoinAbove | kJoinLeft, the only combination left
            return kShapeBigLowerRight;
    }
}

void clearKey(KeyEntry& key) {
    key.keyCode = std::string(2, '\0');
    for (DefinitionText& d : key.definition)
        d.clear();
}

void clearKeyCap(KeyboardSetup& setup, int row, int column) {
    // clearKey leaves the join bits alone, so the emptied cells still form the same cap
    // afterwards.
    const int shape = keyShape(setup, row, column);
    if (shape == kShapeInconsistent) return;
    clearKey(setup.keyAt(row, column));
    for (const Offset o : capPartners(shape)) {
        if (inside(row + o.row, column + o.column))
            clearKey(setup.keyAt(row + o.row, column + o.column));
    }
}

// Works in three steps: release old partners, link new ones, then sweep the grid. The sweep runs
// even when the shape is unchanged. It goes in reading order, so a cell set to 0 can make a later
// neighbour inconsistent, which the same pass then resets.
bool applyShape(KeyboardSetup& setup, int row, int column, int shape) {
    const int old = keyShape(setup, row, column);
    const bool changed = old != shape;
    if (changed) {
        // Releasing resets the shape alone; the cells keep their codes and definitions. Example: a
        // big key at (2, 3) made tall releases (2, 4) and (3, 4), while (3, 3) stays as the new
        // lower half.
        for (const Offset o : unlinkedCells(old, shape)) {
            if (inside(row + o.row, column + o.column))
                setup.keyAt(row + o.row, column + o.column).shape = 0;
        }
        struct Link {
            Offset at;
            std::uint8_t bits;
        };
        // Three places are enough, as the largest cap has three cells besides its origin.
        std::array<Link, 3> partners{};
        std::size_t count = 0;
        std::uint8_t origin = 0;
        switch (shape) {
            case kShapeTall:
                origin = kJoinBelow;
                partners[count++] = {{1, 0}, kJoinAbove};
                break;
            case kShapeWide:
                origin = kJoinRight;
                partners[count++] = {{0, 1}, kJoinLeft};
                break;
            case kShapeBig:
                origin = kJoinBelow | kJoinRight;
                partners[count++] = {{0, 1}, kJoinBelow | kJoinLeft};
                partners[count++] = {{1, 1}, kJoinAbove | kJoinLeft};
                partners[count++] = {{1, 0}, kJoinAbove | kJoinRight};
                break;
            default:
                break;
        }
        setup.keyAt(row, column).shape = origin;
        for (std::size_t i = 0; i < count; ++i) {
            const int r = row + partners[i].at.row, c = column + partners[i].at.column;
            // At the edge the partner is skipped but the origin keeps its join: a tall key in row
            // 7 holds 0x04, and keyShape still reports it as tall.
            if (!inside(r, c)) continue;
            KeyEntry& k = setup.keyAt(r, c);
            k.shape = partners[i].bits;
            // Emptied even if the cell already belonged to the old cap. The bits just written
            // survive, because clearKey does not touch the shape.
            clearKey(k);
        }
    }
    // Caps whose partners the new one took over fall apart into single keys.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            if (keyShape(setup, r, c) == kShapeInconsistent) setup.keyAt(r, c).shape = 0;
    // Speaks for the chosen cell only; caps broken up by the sweep are not reported.
    return changed;
}

}  // namespace talvo
