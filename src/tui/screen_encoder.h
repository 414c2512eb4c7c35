// Turns a screen of cells into the bytes an ANSI terminal needs to show it, sending only the
// cells that differ from what the terminal shows already, with the shortest cursor moves and
// only the colour changes that are needed, in the colours the terminal takes. Runs of blanks are
// erased and runs of one character repeated where the terminal can do it. Pure: the terminal
// backends write what it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tui/cell_buffer.h"
#include "tui/terminal_profile.h"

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
    // sends every cell.
    void invalidate() { valid_ = false; }
    void setFeatures(TerminalFeatures features) { features_ = features; }
    TerminalFeatures features() const { return features_; }

  private:
    void moveTo(std::string& out, int x, int y, const CellBuffer& next);
    // The relative ways to (x, y) from where the cursor is, where they apply: a carriage return
    // (and line feed), a step along the row or down the column, the cells on the way sent again.
    std::optional<std::string> rowStart(int x, int y) const;
    std::optional<std::string> step(int x, int y) const;
    std::optional<std::string> resent(int x, int y, const CellBuffer& next) const;
    // The cursor's shape, place and visibility.
    void showCursor(std::string& out, const CursorState& cursor, const CellBuffer& next);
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

// The SGR parameters (without "Esc [" and "m") for a PC attribute, in the contrast design where
// `contrast` is set.
std::string sgrParameters(Attr attr, ColourDepth depth = ColourDepth::ansi16,
                          bool contrast = false);

}  // namespace talvo::tui
