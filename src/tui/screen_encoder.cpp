#include "tui/screen_encoder.h"

#include "platform/cp437.h"
#include "tui/vga_colours.h"

namespace talvo::tui {
namespace {

int foreground(Attr a) {
    return a & 0x0F;
}
int background(Attr a) {
    return (a >> 4) & 0x07;
}

// The cursor position sequence for (x, y), 0-based, its parameters left out where they are 1.
std::string cursorPosition(int x, int y) {
    std::string s = "\x1b[";
    if (y != 0 || x != 0) {
        s += std::to_string(y + 1);
        if (x != 0) s += ';' + std::to_string(x + 1);
    }
    return s + 'H';
}

// A move by `n` cells: `one` for a single cell, else CSI n and `final`.
std::string cursorStep(int n, const char* one, char final) {
    return n == 1 ? std::string(one) : "\x1b[" + std::to_string(n) + final;
}

// The foreground's SGR parameters: in the contrast design the text colour depends on the
// background too.
std::string sgrText(Attr attr, ColourDepth depth, bool contrast) {
    return contrast ? sgrContrastForeground(foreground(attr), background(attr), depth)
                    : sgrForeground(foreground(attr), depth);
}

}  // namespace

std::string sgrParameters(Attr attr, ColourDepth depth, bool contrast) {
    std::string s = sgrText(attr, depth, contrast) + ";" + sgrBackground(background(attr), depth);
    if (attr & 0x80) s += ";5";
    return s;
}

void ScreenEncoder::setAttr(std::string& out, Attr attr) {
    if (attrKnown_ && attr == attr_) return;
    const ColourDepth depth = features_.colours;
    const bool contrast = features_.contrast;
    std::string parameters;
    if (!attrKnown_) {
        parameters = "0;" + sgrParameters(attr, depth, contrast);
    } else {
        auto part = [&](const std::string& p) {
            if (!parameters.empty()) parameters += ';';
            parameters += p;
        };
        // In the contrast design the text colour may change with the background alone, or
        // stay the same for two text colours.
        const std::string text = sgrText(attr, depth, contrast);
        if (contrast ? text != sgrText(attr_, depth, contrast)
                     : foreground(attr) != foreground(attr_))
            part(text);
        if (background(attr) != background(attr_)) part(sgrBackground(background(attr), depth));
        if ((attr & 0x80) != (attr_ & 0x80)) part(attr & 0x80 ? "5" : "25");
    }
    // Nothing that shows changed: nothing is sent (an empty SGR would reset the colours).
    if (!parameters.empty()) out += "\x1b[" + parameters + "m";
    attr_ = attr;
    attrKnown_ = true;
}

void ScreenEncoder::moveTo(std::string& out, int x, int y, const CellBuffer& next) {
    if (posKnown_ && cx_ == x && cy_ == y) return;
    // The shortest way there: the absolute position, or one of the relative moves.
    std::string best = cursorPosition(x, y);
    for (const std::optional<std::string>& way : {rowStart(x, y), step(x, y), resent(x, y, next)})
        if (way && way->size() < best.size()) best = *way;
    out += best;
    posKnown_ = rowKnown_ = true;
    cx_ = x;
    cy_ = y;
}

std::optional<std::string> ScreenEncoder::rowStart(int x, int y) const {
    // A carriage return goes to the start of the row from any column, also from a pending wrap
    // at its end.
    if (!rowKnown_ || x != 0) return std::nullopt;
    if (y == cy_) return "\r";
    if (y == cy_ + 1) return "\r\n";
    return std::nullopt;
}

std::optional<std::string> ScreenEncoder::step(int x, int y) const {
    if (!posKnown_) return std::nullopt;
    if (cy_ == y && x > cx_) return cursorStep(x - cx_, "\x1b[C", 'C');
    if (cy_ == y && x < cx_) return cursorStep(cx_ - x, "\b", 'D');
    if (x == cx_ && y > cy_) return cursorStep(y - cy_, "\x1b[B", 'B');
    return std::nullopt;
}

std::optional<std::string> ScreenEncoder::resent(int x, int y, const CellBuffer& next) const {
    // Re-sending a few unchanged cells in the current colour can be shorter still than a move
    // to the right.
    if (!posKnown_ || !attrKnown_ || cy_ != y || x <= cx_ || x - cx_ > 4) return std::nullopt;
    std::string s;
    for (int i = cx_; i < x; ++i) {
        const Cell& c = next.at(i, y);
        if (c.attr != attr_) return std::nullopt;
        cp437::appendUtf8(s, c.ch);
    }
    return s;
}

int ScreenEncoder::writeRun(std::string& out, int x, int y, Cell c, int count, bool toRowEnd,
                            const CellBuffer& next) {
    const int width = next.width();
    moveTo(out, x, y, next);
    setAttr(out, c.attr);
    auto advance = [&](int n) {
        if (x + n >= width)
            posKnown_ = false;  // the column: the terminal may hold a pending wrap at the end
        else
            cx_ = x + n;
    };
    if ((c.ch == ' ' || c.ch == 0) && features_.erase) {
        // Erasing leaves the cursor where it is.
        if (toRowEnd && count > 3) {
            out += "\x1b[K";
            return width - x;
        }
        const std::string ech = "\x1b[" + std::to_string(count) + "X";
        if (count > static_cast<int>(ech.size()) + 3) {  // + the move past the run later
            out += ech;
            return count;
        }
    }
    std::string glyph;
    cp437::appendUtf8(glyph, c.ch);
    out += glyph;
    if (count > 1 && features_.repeat && (c.ch < 0x80 || !features_.repeatsAsciiOnly)) {
        const std::string rep = "\x1b[" + std::to_string(count - 1) + "b";
        if (rep.size() < glyph.size() * static_cast<std::size_t>(count - 1)) {
            out += rep;
            advance(count);
            return count;
        }
    }
    for (int i = 1; i < count; ++i)
        out += glyph;
    advance(count);
    return count;
}

std::string ScreenEncoder::encode(const CellBuffer& next, const CursorState& cursor) {
    std::string out;
    const bool full = !valid_ || shown_.width() != next.width() || shown_.height() != next.height();
    if (full) {
        attrKnown_ = false;
        posKnown_ = rowKnown_ = false;
        cursorKnown_ = false;
        shown_.resize(next.width(), next.height());
        valid_ = true;
    }
    const int width = next.width();
    auto changed = [&](int x, int y) { return full || !(next.at(x, y) == shown_.at(x, y)); };
    bool wrote = false;
    for (int y = 0; y < next.height(); ++y) {
        int x = 0;
        while (x < width) {
            if (!changed(x, y)) {
                ++x;
                continue;
            }
            // The run of cells like this one, up to the last of them that changed.
            const Cell c = next.at(x, y);
            int end = x + 1, last = x;
            for (; end < width && next.at(end, y) == c; ++end)
                if (changed(end, y)) last = end;
            if (!wrote && cursorKnown_ && cursor_.visible) {
                // Hide the cursor while cells are written, so it does not flicker across.
                out += "\x1b[?25l";
                cursor_.visible = false;
            }
            wrote = true;
            const int n = writeRun(out, x, y, c, last - x + 1, end == width, next);
            for (int i = x; i < x + n; ++i)
                shown_.at(i, y) = c;
            x += n;
        }
    }
    showCursor(out, cursor, next);
    return out;
}

void ScreenEncoder::showCursor(std::string& out, const CursorState& cursor,
                               const CellBuffer& next) {
    if (cursor.visible) {
        if (!cursorKnown_ || cursor_.block != cursor.block || !cursor_.visible)
            out += cursor.block ? "\x1b[2 q" : "\x1b[4 q";
        moveTo(out, cursor.x, cursor.y, next);
        if (!cursorKnown_ || !cursor_.visible) out += "\x1b[?25h";
    } else if (!cursorKnown_ || cursor_.visible) {
        out += "\x1b[?25l";
    }
    cursor_ = cursor;
    cursorKnown_ = true;
}

}  // namespace talvo::tui
