// The box characters of the layout view's frame, as pure functions of a grid corner and the
// caps around it: the corner at the top-left of each cell (joined caps leave out the lines
// between their cells) and the keypad model's pad.
#pragma once

#include <cstdint>

namespace talvo {

// Code page 437 box characters.
inline constexpr std::uint8_t kBoxTopLeft = 0xDA;      // ┌
inline constexpr std::uint8_t kBoxTopRight = 0xBF;     // ┐
inline constexpr std::uint8_t kBoxBottomLeft = 0xC0;   // └
inline constexpr std::uint8_t kBoxBottomRight = 0xD9;  // ┘
inline constexpr std::uint8_t kBoxHorizontal = 0xC4;   // ─
inline constexpr std::uint8_t kBoxVertical = 0xB3;     // │
inline constexpr std::uint8_t kBoxTeeRight = 0xC3;     // ├
inline constexpr std::uint8_t kBoxTeeLeft = 0xB4;      // ┤
inline constexpr std::uint8_t kBoxTeeDown = 0xC2;      // ┬
inline constexpr std::uint8_t kBoxTeeUp = 0xC1;        // ┴
inline constexpr std::uint8_t kBoxCross = 0xC5;        // ┼

// The keypad model's pad on the grid: rows 2 to 5, columns 5 to 8.
inline constexpr int kPadFirstRow = 2;
inline constexpr int kPadLastRow = 5;
inline constexpr int kPadFirstColumn = 5;
inline constexpr int kPadLastColumn = 8;

// What a grid corner depends on: the cell below and right of it, and the shape bytes (the
// kJoin* bits) of that cell and of the cells above it and left of it (0 outside the grid).
struct GridCorner {
    int row = 1;     // 1 to 7
    int column = 1;  // 1 to 12
    std::uint8_t shape = 0;
    std::uint8_t above = 0;
    std::uint8_t left = 0;
    bool shapes = false;  // the keyboard type has multi-cell caps
};

// The character at the cell's top-left corner.
std::uint8_t gridCornerGlyph(const GridCorner& corner);
// The character of the cell's top edge after that corner: a line, or blank inside a cap.
std::uint8_t topEdgeGlyph(std::uint8_t corner);

// The pad's corner at (row, column), row 2 to 6 and column 5 to 9 (the corners below and right
// of the last keys included).
std::uint8_t padCornerGlyph(int row, int column);

}  // namespace talvo
