// The batch-mode console: text and line ends on standard output, cursor placement for the
// in-place rewrites, text attributes. All text is CP437; a byte 13 in it is a line end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

class Console {
  public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
    virtual void newLine() = 0;
    virtual void clearScreen() = 0;
    // Cursor position, 1-based; rows count from the start of the run (or the last clear).
    virtual int whereX() const = 0;
    virtual int whereY() const = 0;
    virtual void gotoXY(int x, int y) = 0;
    virtual void setAttribute(std::uint8_t attribute) = 0;
    // Writes out whatever is still pending (the end of the run).
    virtual void finish() = 0;

    void writeLine(std::string_view text) {
        write(text);
        newLine();
    }
};

// Console on a byte sink. On a terminal it tracks its own cursor and moves with relative
// sequences, so rewrites work however far the terminal has scrolled; attributes become SGR.
// On a plain stream no control sequence is written: a line is written once, in its final form,
// when it is ended, and rewrites of lines already ended are dropped.
class TextConsole final : public Console {
  public:
    using Sink = std::function<void(std::string_view utf8)>;
    TextConsole(Sink sink, bool terminal);

    void write(std::string_view text) override;
    void newLine() override;
    void clearScreen() override;
    int whereX() const override { return x_; }
    int whereY() const override { return y_; }
    void gotoXY(int x, int y) override;
    void setAttribute(std::uint8_t attribute) override;
    void finish() override;

  private:
    struct Cell {
        char ch;
        std::uint8_t attr;
    };
    void putChar(char ch);
    void emit(std::string_view utf8);
    void flush();

    Sink sink_;
    bool terminal_;
    int x_ = 1, y_ = 1;  // cursor
    int openRow_ = 1;    // the row of the line not yet ended
    std::uint8_t attr_ = 0x07;
    std::uint8_t shownAttr_ = 0x07;  // terminal: attribute the terminal is set to
    std::vector<Cell> openLine_;     // plain stream: content of the open line
    std::string pending_;            // output of the current call, sent in one piece
};

// SGR sequence selecting a PC text attribute (07h is the terminal's default colours).
std::string sgrForAttribute(std::uint8_t attribute);

}  // namespace talvo
