// Turns a screen of cells into the bytes an ANSI terminal needs to show it, sending only the
// cells that differ from what the terminal shows already, with the shortest cursor moves and
// only the colour changes that are needed. Runs of blanks are erased and runs of one character
// repeated where the terminal can do it. Pure: the terminal backends write what it returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/cell_buffer.h"

namespace talvo::tui {

struct CursorState {
    int x = 0;
    int y = 0;
    bool visible = false;
    bool block = false;  // insert-mode shape; otherwise the underline
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

// What a terminal does beyond writing characters, moving the cursor and setting colours.
struct TerminalFeatures {
    // Erase to the end of the line (EL) and erase n characters (ECH), filling with the current
    // background colour.
    bool erase = false;
    // Repeat the last character n times (REP).
    bool repeat = false;
    friend bool operator==(const TerminalFeatures&, const TerminalFeatures&) = default;
};

// The features of a terminal known by its TERM name and the first parameter of its answer to
// the primary device-attributes query (62 and up: a VT220 or later; 0: no answer). REP is
// trusted only from a terminal that claims a VT220 or later, because terminals that borrow
// xterm's name without its features answer as VT100s; the Linux console has no REP, and
// screen and tmux entries have neither erase with colour nor REP.
TerminalFeatures terminalFeatures(std::string_view term, int deviceClass);

class ScreenEncoder {
  public:
    // The bytes that bring the terminal from what it shows to `next` and `cursor`.
    std::string encode(const CellBuffer& next, const CursorState& cursor);
    // Forget what the terminal shows (after a resize, a resume or a notice): the next encode
    // sends every cell.
    void invalidate() { valid_ = false; }
    void setFeatures(TerminalFeatures features) { features_ = features; }
    TerminalFeatures features() const { return features_; }

  private:
    void moveTo(std::string& out, int x, int y, const CellBuffer& next);
    void setAttr(std::string& out, Attr attr);
    // Writes `count` copies of cell `c` from (x, y) and returns how many cells the terminal now
    // shows as `c` from there (more than `count` when the line was erased to its end).
    int writeRun(std::string& out, int x, int y, Cell c, int count, bool toRowEnd,
                 const CellBuffer& next);

    TerminalFeatures features_;
    CellBuffer shown_;
    bool valid_ = false;
    bool attrKnown_ = false;
    Attr attr_ = 0;
    bool posKnown_ = false;
    bool rowKnown_ = false;  // the row is known when the column is not (after the last one)
    int cx_ = 0, cy_ = 0;
    bool cursorKnown_ = false;
    CursorState cursor_;
};

// The SGR parameters (without "Esc [" and "m") for a PC attribute.
std::string sgrParameters(Attr attr);

}  // namespace talvo::tui
