// Screen cells as the PC text screen holds them: a code page 437 byte and an attribute byte
// (foreground in bits 0-3, background in bits 4-6, blinking in bit 7).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/geometry.h"

namespace talvo::tui {

using Attr = std::uint8_t;

struct Cell {
    std::uint8_t ch = ' ';
    Attr attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A rectangle of cells, row by row.
class CellBuffer {
  public:
    CellBuffer() = default;
    CellBuffer(int width, int height, Cell fill = {}) { resize(width, height, fill); }

    void resize(int width, int height, Cell fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    void fill(Cell c);
    void fill(const Rect& r, Cell c);

    // The characters of one row (for tests and notices).
    std::string_view rowText(int y, std::string& scratch) const;

    friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

// One line being composed before it is written into a view, as the classic framework's draw
// buffers are: characters and attributes placed at columns, "~" in a text switching between a
// normal and a highlight attribute.
class DrawBuffer {
  public:
    explicit DrawBuffer(int width = 0) : cells_(static_cast<std::size_t>(width < 0 ? 0 : width)) {}
    int width() const { return static_cast<int>(cells_.size()); }
    const Cell* data() const { return cells_.data(); }
    Cell& operator[](int x) { return cells_[static_cast<std::size_t>(x)]; }

    // `count` copies of a character from column x; a character 0 keeps the characters and an
    // attribute 0 keeps the attributes.
    void moveChar(int x, std::uint8_t ch, Attr attr, int count);
    // The text from column x; returns the number of cells written.
    int moveStr(int x, std::string_view text, Attr attr, int maxCount = 1 << 30);
    // The text from column x, each "~" switching between the low and the high byte of `pair`;
    // returns the number of cells written.
    int moveCStr(int x, std::string_view text, std::uint16_t pair);
    void putChar(int x, std::uint8_t ch);
    void putAttribute(int x, Attr attr);

  private:
    std::vector<Cell> cells_;
};

// The length of a text as shown, without its "~" marks.
int displayLength(std::string_view text);
// The hot letter of a text: the character after its first "~", upper-cased; 0 when none.
char hotLetter(std::string_view text);
// The text without its "~" marks.
std::string plainText(std::string_view text);

}  // namespace talvo::tui
