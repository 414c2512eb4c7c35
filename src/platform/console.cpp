/*
 * Writes CP437 text to a sink as UTF-8, in one of two ways. On a terminal, characters go out with
 * colour changes and relative cursor moves; on a plain stream they gather in the open line until
 * it is ended. Output collects in pending_, which the calls that produce it flush before they
 * return. finish() must come last: it sends an unended plain line and puts a terminal's colours
 * back.
 */
#include "platform/console.h"

#include "platform/cp437.h"

namespace talvo {

std::string sgrForAttribute(std::uint8_t attribute) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::string s = "\x1b[0";
    // Bit 7 is blinking and is left out of the comparison. Attribute 1Fh gives foreground 15 and
    // background 1, so the sequence is ESC[0;97;44m.
    if ((attribute & 0x7F) != 0x07) {
        const int fg = attribute & 0x0F;
        const int bg = (attribute >> 4) & 0x07;
        s += ";" + std::to_string((fg >= 8 ? 90 : 30) + kAnsi[fg & 7]);
        s += ";" + std::to_string(40 + kAnsi[bg]);
    }
    if (attribute & 0x80) s += ";5";
    s += "m";
    return s;
}

TextConsole::TextConsole(Sink sink, bool terminal) : sink_(std::move(sink)), terminal_(terminal) {}

void TextConsole::emit(std::string_view utf8) {
    pending_ += utf8;
}

void TextConsole::flush() {
    if (pending_.empty()) return;
    sink_(pending_);
    pending_.clear();
}

void TextConsole::putChar(char ch) {
    if (terminal_) {
        // The colour is sent only when a character needs it, so setAttribute calls with no text
        // between them produce no output.
        if (attr_ != shownAttr_) {
            emit(sgrForAttribute(attr_));
            shownAttr_ = attr_;
        }
        std::string out;
        cp437::appendUtf8(out, static_cast<unsigned char>(ch));
        emit(out);
    } else if (y_ == openRow_) {
        const auto col = static_cast<std::size_t>(x_ - 1);
        // gotoXY may have gone past the end of the line: column 10 on an empty line puts nine
        // spaces before the character.
        if (openLine_.size() <= col) openLine_.resize(col + 1, Cell{' ', 0x07});
        openLine_[col] = Cell{ch, attr_};
    }
    ++x_;
}

void TextConsole::write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            for (std::size_t j = start; j < i; ++j)
                putChar(text[j]);
            newLine();
            start = i + 1;
        }
    }
    for (std::size_t j = start; j < text.size(); ++j)
        putChar(text[j]);
    flush();
}

void TextConsole::newLine() {
    if (y_ == openRow_) {
        if (terminal_) {
            emit("\r\n");
        } else {
            std::string out;
            for (const Cell& c : openLine_)
                cp437::appendUtf8(out, static_cast<unsigned char>(c.ch));
            out += "\n";
            emit(out);
            openLine_.clear();
        }
        ++openRow_;
    } else if (terminal_) {
        // The row below already exists, so the cursor only moves down and openRow_ stays.
        emit("\r\x1b[B");
    }
    ++y_;
    x_ = 1;
    flush();
}

void TextConsole::clearScreen() {
    if (terminal_) {
        emit("\x1b[H\x1b[2J");
    } else {
        openLine_.clear();
    }
    x_ = y_ = openRow_ = 1;
    flush();
}

void TextConsole::gotoXY(int x, int y) {
    if (x < 1) x = 1;
    if (y < 1) y = 1;
    if (y > openRow_) y = openRow_;  // rows below the open line do not exist yet
    if (terminal_) {
        std::string seq;
        if (y < y_) seq += "\x1b[" + std::to_string(y_ - y) + "A";
        if (y > y_) seq += "\x1b[" + std::to_string(y - y_) + "B";
        seq += "\r";
        if (x > 1) seq += "\x1b[" + std::to_string(x - 1) + "C";
        emit(seq);
    }
    x_ = x;
    y_ = y;
    flush();
}

void TextConsole::setAttribute(std::uint8_t attribute) {
    attr_ = attribute;
}

void TextConsole::finish() {
    if (terminal_) {
        if (shownAttr_ != 0x07) emit("\x1b[0m");
        shownAttr_ = 0x07;
        // After a rewrite higher up, the cursor returns to the open row, so that later output does
        // not land on finished lines.
        if (y_ < openRow_) gotoXY(1, openRow_);
        flush();
        return;
    }
    if (!openLine_.empty()) {
        std::string out;
        for (const Cell& c : openLine_)
            cp437::appendUtf8(out, static_cast<unsigned char>(c.ch));
        emit(out);
        openLine_.clear();
    }
    flush();
}

}  // namespace talvo
