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

void appendNumber(std::string& out, int n) {
    out += std::to_string(n);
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
    std::string best = "\x1b[";
    if (y != 0 || x != 0) {
        appendNumber(best, y + 1);
        if (x != 0) {
            best += ';';
            appendNumber(best, x + 1);
        }
    }
    best += 'H';
    auto consider = [&](std::string s) {
        if (s.size() < best.size()) best = std::move(s);
    };
    if (rowKnown_ && x == 0) {
        // A carriage return goes to the start of the row from any column, also from a
        // pending wrap at its end.
        if (y == cy_) consider("\r");
        if (y == cy_ + 1) consider("\r\n");
    }
    if (posKnown_) {
        if (cy_ == y && x > cx_) {
            const int n = x - cx_;
            consider(n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C");
            // Re-sending a few unchanged cells in the current colour can be shorter still.
            if (n <= 4) {
                std::string s;
                bool ok = true;
                for (int i = cx_; i < x && ok; ++i) {
                    const Cell& c = next.at(i, y);
                    ok = attrKnown_ && c.attr == attr_;
                    if (ok) cp437::appendUtf8(s, c.ch);
                }
                if (ok) consider(s);
            }
        } else if (cy_ == y && x < cx_) {
            const int n = cx_ - x;
            consider(n == 1 ? std::string("\b") : "\x1b[" + std::to_string(n) + "D");
        } else if (x == cx_ && y > cy_) {
            const int n = y - cy_;
            consider(n == 1 ? std::string("\x1b[B") : "\x1b[" + std::to_string(n) + "B");
        }
    }
    out += best;
    posKnown_ = rowKnown_ = true;
    cx_ = x;
    cy_ = y;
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
    return out;
}

}  // namespace talvo::tui
