// The screen of a console that shows the framework's sequences only through its cell functions
// (a console without virtual-terminal processing: Windows before 10, and Wine's, which takes
// the mode but shows the sequences as text): the bytes the framework writes (cursor moves,
// SGR colours as 16 ANSI numbers, xterm-256 indices or RGB, erase, repeat, the cursor's
// visibility and shape, the modes it sets and leaves) applied to a grid of console cells,
// whose changed runs are then written with the console's cell functions. Colours become the
// console's 16 attribute colours, which are the VGA colours: an RGB value is the nearest of
// them. Pure, so that it is built and tested on every system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// A console cell: its UTF-16 character and attribute (the console's colour bits, as the PC's).
struct ConsoleCell {
    char16_t character = u' ';
    std::uint16_t attribute = 0x07;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// Cells of one row that changed, from column `x` on.
struct ConsoleRun {
    int x = 0;
    int y = 0;
    std::vector<ConsoleCell> cells;
};

class ConsoleCellScreen {
  public:
    ConsoleCellScreen(int columns = 80, int rows = 25) { resize(columns, rows); }

    // A new size: every cell blank and changed.
    void resize(int columns, int rows);
    // The console may show something else (another program wrote to it): every cell counts as
    // changed, so that the next changes write them all again.
    void invalidate();
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Applies the bytes (UTF-8 and sequences; a sequence split between two calls is kept).
    void feed(std::string_view bytes);
    // The runs changed since the last call, row by row.
    std::vector<ConsoleRun> takeChanges();

    const ConsoleCell& at(int x, int y) const {
        return cells_[static_cast<std::size_t>(y * columns_ + x)];
    }
    int cursorX() const { return x_; }
    int cursorY() const { return y_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool cursorBlock() const { return cursorBlock_; }

  private:
    // Each step applies what begins at `i` in `data` and gives where the next begins, or npos
    // when it is cut off.
    std::size_t step(std::string_view data, std::size_t i);
    std::size_t escape(std::string_view data, std::size_t i);
    std::size_t controlSequence(std::string_view data, std::size_t i);
    std::size_t character(std::string_view data, std::size_t i);
    void control(unsigned char b);
    void put(char16_t c);
    void sequence(std::string_view params, char final);
    void privateMode(std::string_view params, bool set);
    void sgr(std::string_view params);
    void erase(int x, int y, int count);
    void clearAll();
    void touch(int x, int y);

    int columns_ = 0, rows_ = 0;
    std::vector<ConsoleCell> cells_;
    std::vector<int> dirtyFrom_, dirtyTo_;  // per row; from > to: nothing changed
    int x_ = 0, y_ = 0;
    std::uint16_t attribute_ = 0x07;
    char16_t last_ = u' ';
    bool cursorVisible_ = true;
    bool cursorBlock_ = false;
    std::string pending_;  // an unfinished sequence or UTF-8 character
};

// The console colour (0 to 15) nearest to an RGB value.
std::uint8_t nearestConsoleColour(int red, int green, int blue);

}  // namespace talvo
