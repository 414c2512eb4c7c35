// Turns a screen of cells into the bytes an ANSI terminal needs to show it, sending only the
// cells that differ from what the terminal shows already, with the shortest cursor moves and
// only the colour changes that are needed. Pure: the terminal backends write what it returns.
#pragma once

#include <cstdint>
#include <string>

#include "tui/cell_buffer.h"

namespace talvo::tui {

struct CursorState {
    int x = 0;
    int y = 0;
    bool visible = false;
    bool block = false;  // insert-mode shape; otherwise the underline
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

class ScreenEncoder {
  public:
    // The bytes that bring the terminal from what it shows to `next` and `cursor`.
    std::string encode(const CellBuffer& next, const CursorState& cursor);
    // Forget what the terminal shows (after a resize, a resume or a notice): the next encode
    // clears the screen and sends every cell.
    void invalidate() { valid_ = false; }

  private:
    void moveTo(std::string& out, int x, int y, const CellBuffer& next);
    void setAttr(std::string& out, Attr attr);

    CellBuffer shown_;
    bool valid_ = false;
    bool attrKnown_ = false;
    Attr attr_ = 0;
    bool posKnown_ = false;
    int cx_ = 0, cy_ = 0;
    bool cursorKnown_ = false;
    CursorState cursor_;
};

// The SGR parameters (without "Esc [" and "m") for a PC attribute.
std::string sgrParameters(Attr attr);

}  // namespace talvo::tui
