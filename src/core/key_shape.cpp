#include "core/key_shape.h"

#include <array>
#include <span>

namespace talvo {
namespace {

struct Offset {
    int row;
    int column;
};

bool inside(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

std::uint8_t shapeAt(const KeyboardSetup& s, int row, int column) {
    return s.keyAt(row, column).shape;
}

// The other cells of a cap that Del empties, relative to the cell it is pressed on.
std::span<const Offset> capPartners(int shape) {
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

}  // namespace

int keyShape(const KeyboardSetup& setup, int row, int column) {
    if (setup.keypadMode || setup.options.keyboardType != kCherry) return kShapeSingle;
    const std::uint8_t s = shapeAt(setup, row, column);
    if (((s & kJoinBelow) && (s & kJoinAbove)) || ((s & kJoinRight) && (s & kJoinLeft)))
        return kShapeInconsistent;
    if (row > 1 && (s & kJoinAbove) && !(shapeAt(setup, row - 1, column) & kJoinBelow))
        return kShapeInconsistent;
    if (row < kRows && (s & kJoinBelow) && !(shapeAt(setup, row + 1, column) & kJoinAbove))
        return kShapeInconsistent;
    if (column > 1 && (s & kJoinLeft) && !(shapeAt(setup, row, column - 1) & kJoinRight))
        return kShapeInconsistent;
    if (column < kColumns && (s & kJoinRight) && !(shapeAt(setup, row, column + 1) & kJoinLeft))
        return kShapeInconsistent;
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
    const int shape = keyShape(setup, row, column);
    if (shape == kShapeInconsistent) return;
    clearKey(setup.keyAt(row, column));
    for (const Offset o : capPartners(shape)) {
        if (inside(row + o.row, column + o.column))
            clearKey(setup.keyAt(row + o.row, column + o.column));
    }
}

}  // namespace talvo
