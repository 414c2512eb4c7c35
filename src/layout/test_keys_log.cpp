/*
 * Keeps a page of blank-padded rows and a 1-based print position. print() puts each name into the
 * grid through write() and changes rows through nextLine(). The position lasts between calls, so
 * where a name lands depends on those printed before it.
 */
#include "layout/test_keys_log.h"

#include <algorithm>

namespace talvo {
namespace {

bool lineEnd(std::string_view name) {
    return name == "<Enter>" || name == "<^M>";
}

int length(std::string_view s) {
    return static_cast<int>(s.size());
}

}  // namespace

TestKeysLog::TestKeysLog(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      lines_(static_cast<std::size_t>(height_),
             std::string(static_cast<std::size_t>(width_), ' ')) {}

void TestKeysLog::write(int x, std::string_view s) {
    std::string& row = lines_[static_cast<std::size_t>(line_ - 1)];
    // Cells outside the row are dropped, so a row keeps its width_ characters whatever the name's
    // length.
    for (int i = 0; i < length(s); ++i)
        if (x + i >= 0 && x + i < width_)
            row[static_cast<std::size_t>(x + i)] = s[static_cast<std::size_t>(i)];
}

void TestKeysLog::blank() {
    for (std::string& row : lines_)
        std::fill(row.begin(), row.end(), ' ');
}

void TestKeysLog::nextLine() {
    if (++line_ > height_) {
        line_ = 1;
        blank();
    }
}

void TestKeysLog::print(std::string_view name) {
    if (name.empty()) return;
    std::string_view text = name;
    if (column_ + length(text) <= width_) {
        write(column_ - 1, text);
        column_ += length(text);
    } else {
        // What fits before the last column; the rest starts the next line.
        const auto first = static_cast<std::size_t>(std::max(0, width_ - column_));
        // With width 10 and column 8, "<F10>" puts "<F" in columns 8 and 9, and "10>" opens the
        // next line.
        write(column_ - 1, text.substr(0, first));
        text.remove_prefix(std::min(first, text.size()));
        nextLine();
        write(0, text);
        column_ = length(text) + 2;
    }
    if (lineEnd(text)) {
        nextLine();
        column_ = 1;
    }
}

}  // namespace talvo
