/*
 * Breaks a text into lines and draws them from the top of the view. draw() asks getText() and lays
 * the text out anew each time, so an overridden getText() or a new width takes effect at the next
 * drawing; lines below the last row are not shown.
 */
#include "tui/static_text.h"

namespace talvo::tui {

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {
    growMode |= gfGrowHiX;
}

void StaticText::setText(std::string text) {
    text_ = std::move(text);
    drawView();
}

std::vector<TextLine> layoutText(std::string_view s, int width) {
    std::vector<TextLine> lines;
    // With no width the cut of a long word below would advance by nothing and the loop would not
    // end.
    if (width <= 0) return lines;
    std::size_t p = 0;
    const std::size_t n = s.size();
    bool atLineStart = true;
    TextLine cur;
    while (p < n) {
        // Only the first byte after a line break or at the start of the text counts as the mark;
        // at the start of a wrapped line it is ordinary text.
        if (atLineStart && s[p] == 3) {
            cur.centred = true;
            ++p;
            atLineStart = false;
            continue;
        }
        atLineStart = false;
        if (s[p] == '\r' || s[p] == '\n') {
            lines.push_back(cur);
            cur = TextLine();
            atLineStart = true;
            ++p;
            continue;
        }
        // The next word (with the blanks before it).
        std::size_t e = p;
        while (e < n && s[e] == ' ')
            ++e;
        while (e < n && s[e] != ' ' && s[e] != '\r' && s[e] != '\n')
            ++e;
        const std::string_view word = s.substr(p, e - p);
        // In width 10, "hello" fits, but " world" would make 11, so "world" starts the next line,
        // its leading blank dropped below.
        if (static_cast<int>(cur.text.size() + word.size()) <= width) {
            cur.text += word;
            p = e;
            continue;
        }
        if (cur.text.empty()) {
            // A word longer than the line is cut.
            cur.text = std::string(word.substr(0, static_cast<std::size_t>(width)));
            p += static_cast<std::size_t>(width);
        }
        const bool centred = cur.centred;
        lines.push_back(cur);
        cur = TextLine();
        cur.centred = centred;  // a centred paragraph stays centred when it wraps
        while (p < n && s[p] == ' ')
            ++p;
    }
    // A text that ends in a line break gets no extra empty line.
    if (!atLineStart) lines.push_back(cur);
    return lines;
}

void StaticText::draw() {
    const Attr color = mapColor(1);
    const auto lines = layoutText(getText(), size().x);
    for (int y = 0; y < size().y; ++y) {
        DrawBuffer b(size().x);
        b.moveChar(0, ' ', color, size().x);
        if (y < static_cast<int>(lines.size())) {
            const TextLine& l = lines[static_cast<std::size_t>(y)];
            const int len = static_cast<int>(l.text.size());
            const int x = l.centred ? std::max(0, (size().x - len) / 2) : 0;
            b.moveStr(x, l.text, color);
        }
        writeLine(0, y, size().x, 1, b);
    }
}

}  // namespace talvo::tui
