// What the test window has printed: its lines and where the next name goes. Names follow each
// other without separators and only Enter breaks the line; a name too long for the rest of the
// line goes on at the start of the next; when the last line is passed the log starts over at
// the top of a blank page. The window draws the log from here, so a redraw shows it again.
// Blanking it keeps the place of the next name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvo {

class TestKeysLog {
  public:
    TestKeysLog(int width, int height);

    void print(std::string_view name);
    // Blank lines; the next name goes where it would have gone.
    void blank();

    int width() const { return width_; }
    int height() const { return height_; }
    // Where the next name goes, both from 1.
    int line() const { return line_; }
    int column() const { return column_; }
    // Line 1 to height, width characters (blanks where nothing is printed).
    const std::string& text(int line) const {
        return lines_.at(static_cast<std::size_t>(line - 1));
    }

  private:
    void write(int x, std::string_view s);
    void nextLine();

    int width_;
    int height_;
    int line_ = 1;
    int column_ = 2;
    std::vector<std::string> lines_;
};

}  // namespace talvo
