/*
 * Provides the two drawing surfaces of the text screen and the helpers for texts with "~" marks.
 * CellBuffer fills and reads a whole grid, while DrawBuffer composes one line that a view then
 * writes out. The DrawBuffer writers cut at both ends of the line, so callers may pass columns
 * outside it; the grid's at() takes only positions inside.
 */
#include "tui/cell_buffer.h"

#include <string>

#include "platform/cp437_case.h"

namespace talvo::tui {

void CellBuffer::resize(int width, int height, Cell fill) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    // Old contents are dropped rather than fitted to the new shape.
    cells_.assign(static_cast<std::size_t>(width_ * height_), fill);
}

void CellBuffer::fill(Cell c) {
    std::fill(cells_.begin(), cells_.end(), c);
}

void CellBuffer::fill(const Rect& r, Cell c) {
    const Rect clip = r.intersect(Rect(0, 0, width_, height_));
    for (int y = clip.a.y; y < clip.b.y; ++y)
        for (int x = clip.a.x; x < clip.b.x; ++x)
            at(x, y) = c;
}

std::string_view CellBuffer::rowText(int y, std::string& scratch) const {
    scratch.clear();
    if (y < 0 || y >= height_) return scratch;
    for (int x = 0; x < width_; ++x)
        scratch.push_back(static_cast<char>(at(x, y).ch));
    return scratch;
}

void DrawBuffer::moveChar(int x, std::uint8_t ch, Attr attr, int count) {
    for (int i = 0; i < count && x + i < width(); ++i) {
        if (x + i < 0) continue;
        Cell& c = (*this)[x + i];
        if (ch != 0) c.ch = ch;
        if (attr != 0) c.attr = attr;
    }
}

int DrawBuffer::moveStr(int x, std::string_view text, Attr attr, int maxCount) {
    int n = 0;
    for (char ch : text) {
        if (n >= maxCount || x + n >= width()) break;
        if (x + n >= 0) {
            Cell& c = (*this)[x + n];
            c.ch = static_cast<std::uint8_t>(ch);
            if (attr != 0) c.attr = attr;
        }
        // Cells left of column 0 count too, so the result is the advance from x: "abcd" at -2
        // writes c and d to cells 0 and 1 and returns 4.
        ++n;
    }
    return n;
}

int DrawBuffer::moveCStr(int x, std::string_view text, std::uint16_t pair) {
    // A pair of 0x0301 starts with 0x01 and switches to 0x03 at the first "~"; the marks take no
    // column.
    const Attr attrs[2] = {static_cast<Attr>(pair & 0xFF), static_cast<Attr>(pair >> 8)};
    int which = 0;
    int n = 0;
    for (char ch : text) {
        if (ch == '~') {
            which ^= 1;
            continue;
        }
        if (x + n >= width()) break;
        if (x + n >= 0) {
            Cell& c = (*this)[x + n];
            c.ch = static_cast<std::uint8_t>(ch);
            if (attrs[which] != 0) c.attr = attrs[which];
        }
        ++n;
    }
    return n;
}

void DrawBuffer::putChar(int x, std::uint8_t ch) {
    if (x >= 0 && x < width()) (*this)[x].ch = ch;
}

void DrawBuffer::putAttribute(int x, Attr attr) {
    if (x >= 0 && x < width()) (*this)[x].attr = attr;
}

int displayLength(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '~') ++n;
    return n;
}

char hotLetter(std::string_view text) {
    const auto p = text.find('~');
    // A "~" at the very end has no letter after it and counts as none.
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    return static_cast<char>(cp437::upCase(static_cast<unsigned char>(text[p + 1])));
}

std::string plainText(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != '~') s.push_back(c);
    return s;
}

}  // namespace talvo::tui
