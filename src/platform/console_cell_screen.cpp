/*
 * Interprets a terminal's output stream, UTF-8 text with escape sequences, into a grid of console
 * cells. feed() joins new bytes to those left over and calls step() until the data ends or a
 * sequence is cut off; step() passes each piece to the handler for its kind, which moves the
 * cursor, changes the attribute or writes cells. put() and erase() record changed cells as one
 * dirty span per row, and takeChanges() hands these spans out and clears them. resize() must come
 * first, since the handlers index the cells by its dimensions.
 */
#include "platform/console_cell_screen.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace talvo {
namespace {

// The VGA colours in the console's order (blue is bit 0, red bit 2).
constexpr std::array<std::array<int, 3>, 16> kConsoleColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};
// ANSI colour numbers (red is 1, blue 4) in the console's order.
constexpr std::array<std::uint8_t, 8> kAnsiToConsole = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes 0 to 15; the upper eight are the bright colours. 12 becomes kAnsiToConsole[4] + 8 = 9,
// bright blue.
std::uint8_t ansiColour(int n) {
    return static_cast<std::uint8_t>(n < 8 ? kAnsiToConsole[static_cast<std::size_t>(n)]
                                           : kAnsiToConsole[static_cast<std::size_t>(n - 8)] + 8);
}

// An xterm-256 index as a console colour.
std::uint8_t indexedColour(int n) {
    if (n < 16) return ansiColour(n);
    if (n < 232) {
        // Indexes 16 to 231 are a 6 by 6 by 6 cube with red as the highest digit: 196 gives i =
        // 180, levels 5, 0, 0, so the colour 255, 0, 0, whose nearest console colour is 4.
        constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
        const int i = n - 16;
        return nearestConsoleColour(kLevels[i / 36], kLevels[(i / 6) % 6], kLevels[i % 6]);
    }
    const int grey = 8 + 10 * (n - 232);
    return nearestConsoleColour(grey, grey, grey);
}

// An empty or unreadable parameter becomes -1, so "5;;7" gives 5, -1, 7. An empty string gives one
// -1, not an empty list.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i <= params.size()) {
        const std::size_t end = std::min(params.find_first_of(";:", i), params.size());
        int value = -1;
        std::from_chars(params.data() + i, params.data() + end, value);
        out.push_back(value);
        i = end + 1;
    }
    return out;
}

// Zero counts as absent, as terminals treat it for moves: both ESC[A and ESC[0A go up one row.
int number(const std::vector<int>& ns, std::size_t i, int fallback) {
    return i < ns.size() && ns[i] > 0 ? ns[i] : fallback;
}

}  // namespace

// Compares squared distances over the sixteen colours; on a tie the lower index wins.
std::uint8_t nearestConsoleColour(int red, int green, int blue) {
    std::uint8_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < kConsoleColours.size(); ++i) {
        const int dr = red - kConsoleColours[i][0], dg = green - kConsoleColours[i][1],
                  db = blue - kConsoleColours[i][2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

void ConsoleCellScreen::resize(int columns, int rows) {
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    // The old content is dropped, not reflowed, and the whole grid is marked dirty so that the
    // next takeChanges() returns it in full.
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), ConsoleCell{});
    dirtyFrom_.assign(static_cast<std::size_t>(rows_), 0);
    dirtyTo_.assign(static_cast<std::size_t>(rows_), columns_ - 1);
    x_ = std::min(x_, columns_ - 1);
    y_ = std::min(y_, rows_ - 1);
}

void ConsoleCellScreen::invalidate() {
    std::fill(dirtyFrom_.begin(), dirtyFrom_.end(), 0);
    std::fill(dirtyTo_.begin(), dirtyTo_.end(), columns_ - 1);
}

void ConsoleCellScreen::touch(int x, int y) {
    auto& from = dirtyFrom_[static_cast<std::size_t>(y)];
    auto& to = dirtyTo_[static_cast<std::size_t>(y)];
    // A row with from greater than to has no changes, so the first touch sets both ends.
    if (from > to) {
        from = to = x;
    } else {
        from = std::min(from, x);
        to = std::max(to, x);
    }
}

void ConsoleCellScreen::put(char16_t c) {
    last_ = c;
    // No line wrap: a character past the last column takes the last cell, as with DECAWM off.
    const int x = std::min(x_, columns_ - 1);
    ConsoleCell& cell = cells_[static_cast<std::size_t>(y_ * columns_ + x)];
    const ConsoleCell next{c, attribute_};
    // Writing what is already there leaves the row clean, so a repaint with the same content
    // yields no runs.
    if (cell != next) {
        cell = next;
        touch(x, y_);
    }
    // x_ may rest at columns_, one past the last cell. Code that uses it as a cell index must
    // clamp it first.
    if (x_ < columns_) ++x_;
}

// Blanks take the current attribute, so an erase after a background colour was set paints that
// colour.
void ConsoleCellScreen::erase(int x, int y, int count) {
    for (int i = x; i < std::min(columns_, x + count); ++i) {
        ConsoleCell& cell = cells_[static_cast<std::size_t>(y * columns_ + i)];
        const ConsoleCell blank{u' ', attribute_};
        if (cell != blank) {
            cell = blank;
            touch(i, y);
        }
    }
}

void ConsoleCellScreen::clearAll() {
    for (int y = 0; y < rows_; ++y)
        erase(0, y, columns_);
}

void ConsoleCellScreen::sgr(std::string_view params) {
    const std::vector<int> ns = numbers(params);
    std::uint16_t fg = attribute_ & 0x0F, bg = (attribute_ >> 4) & 0x0F;
    for (std::size_t i = 0; i < ns.size(); ++i) {
        // An empty parameter means 0, so a bare ESC[m resets the colours.
        const int n = ns[i] < 0 ? 0 : ns[i];
        if (n == 0) {
            fg = 7, bg = 0;
        } else if (n >= 30 && n <= 37) {
            fg = ansiColour(n - 30);
        } else if (n >= 90 && n <= 97) {
            fg = ansiColour(n - 90 + 8);
        } else if (n >= 40 && n <= 47) {
            bg = ansiColour(n - 40);
        } else if (n >= 100 && n <= 107) {
            bg = ansiColour(n - 100 + 8);
        } else if (n == 39) {
            fg = 7;
        } else if (n == 49) {
            bg = 0;
        } else if ((n == 38 || n == 48) && i + 1 < ns.size()) {
            std::uint16_t colour = 0;
            // After 38 or 48 come 5 and an index, or 2 and three levels. These are skipped once
            // used, or they would be read as attributes themselves; a list cut short ends the loop
            // for the same reason.
            if (ns[i + 1] == 5 && i + 2 < ns.size()) {
                colour = indexedColour(std::clamp(ns[i + 2], 0, 255));
                i += 2;
            } else if (ns[i + 1] == 2 && i + 4 < ns.size()) {
                colour = nearestConsoleColour(ns[i + 2], ns[i + 3], ns[i + 4]);
                i += 4;
            } else {
                break;
            }
            (n == 38 ? fg : bg) = colour;
        }
        // Blinking and the rest: a console cell has no such attribute.
    }
    // Foreground is in the low four bits, background in the next four: "37;44" gives 7 and 1, so
    // 17h.
    attribute_ = static_cast<std::uint16_t>(fg | (bg << 4));
}

void ConsoleCellScreen::privateMode(std::string_view params, bool set) {
    for (const int n : numbers(params)) {
        if (n == 25) cursorVisible_ = set;
        // Leaving the alternate screen leaves the console blank, as the terminal's own would.
        if (n == 1049 && !set) {
            // The attribute is reset first because clearAll() fills with the current one.
            attribute_ = 0x07;
            clearAll();
        }
    }
}

void ConsoleCellScreen::sequence(std::string_view params, char final) {
    if (!params.empty() && params[0] == '?') {
        if (final == 'h' || final == 'l') privateMode(params.substr(1), final == 'h');
        return;
    }
    // These prefixes mark private sequences whose final letters have other meanings; without this
    // return, one ending in m would change the colours.
    if (!params.empty() && (params[0] == '>' || params[0] == '<' || params[0] == '=')) return;
    if (final == 'q') {
        // The cursor's shape: 1 and 2 a block, 3 and 4 an underline, 0 the default.
        const int shape = number(numbers(params), 0, 0);
        cursorBlock_ = shape == 1 || shape == 2;
        return;
    }
    const std::vector<int> ns = numbers(params);
    const int n = number(ns, 0, 1);
    switch (final) {
        case 'H':
        case 'f':
            // Parameters are row then column, counted from 1: ESC[5;10H sets y_ to 4 and x_ to 9.
            y_ = std::clamp(number(ns, 0, 1) - 1, 0, rows_ - 1);
            x_ = std::clamp(number(ns, 1, 1) - 1, 0, columns_ - 1);
            break;
        case 'A':
            y_ = std::max(0, y_ - n);
            break;
        case 'B':
            y_ = std::min(rows_ - 1, y_ + n);
            break;
        case 'C':
            x_ = std::min(columns_ - 1, x_ + n);
            break;
        case 'D':
            // The clamp comes before the subtraction: with 80 columns and x_ at 80, one step left
            // gives 78, not 79.
            x_ = std::max(0, std::min(x_, columns_ - 1) - n);
            break;
        case 'G':
            x_ = std::clamp(n - 1, 0, columns_ - 1);
            break;
        case 'd':
            y_ = std::clamp(n - 1, 0, rows_ - 1);
            break;
        case 'K': {
            const int mode = ns.empty() || ns[0] < 0 ? 0 : ns[0];
            const int x = std::min(x_, columns_ - 1);
            if (mode == 0) erase(x, y_, columns_ - x);
            if (mode == 1) erase(0, y_, x + 1);
            if (mode == 2) erase(0, y_, columns_);
            break;
        }
        case 'X':
            erase(std::min(x_, columns_ - 1), y_, n);
            break;
        case 'J': {
            const int mode = ns.empty() || ns[0] < 0 ? 0 : ns[0];
            if (mode == 2 || mode == 3) {
                clearAll();
            } else if (mode == 0) {
                erase(std::min(x_, columns_ - 1), y_, columns_);
                for (int y = y_ + 1; y < rows_; ++y)
                    erase(0, y, columns_);
            }
            break;
        }
        case 'b':
            // Capped at the row's width, since further repeats would only rewrite the last cell.
            for (int i = 0; i < n && i < columns_; ++i)
                put(last_);
            break;
        case 'm':
            sgr(params);
            break;
        default:
            break;  // a query or a mode the cells do not show
    }
}

namespace {

// What a step gives when what it reads is cut off: the rest waits for the next bytes.
constexpr std::size_t kCutOff = std::string_view::npos;

bool finalByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x40 && b <= 0x7E;
}

// The end of a string sequence (a clipboard copy) whose text begins at `j`: after its BEL or
// its ST.
std::size_t stringEnd(std::string_view data, std::size_t j) {
    // An ESC that is the last byte so far does not end the string; it may be the first half of an
    // ST, so the result is kCutOff.
    while (j < data.size() && data[j] != '\a' && !(data[j] == 0x1B && j + 1 < data.size()))
        ++j;
    if (j >= data.size()) return kCutOff;
    return data[j] == '\a' ? j + 1 : j + 2;
}

}  // namespace

void ConsoleCellScreen::feed(std::string_view bytes) {
    std::string data = std::move(pending_);
    pending_.clear();
    data.append(bytes);
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t next = step(data, i);
        if (next == kCutOff) break;
        i = next;
    }
    // Holds the cut-off piece from its first byte, so ESC[3 followed later by 1m is read again as
    // a whole. It is empty when everything was used.
    pending_.assign(data, i, std::string::npos);
    if (pending_.size() > 4096) pending_.clear();  // no sequence of the framework is this long
}

std::size_t ConsoleCellScreen::step(std::string_view data, std::size_t i) {
    const auto b = static_cast<unsigned char>(data[i]);
    // Must precede the control test, which would also match ESC.
    if (b == 0x1B) return escape(data, i);
    if (b < 0x20 || b == 0x7F) {
        control(b);
        return i + 1;
    }
    if (b < 0x80) {
        put(b);
        return i + 1;
    }
    return character(data, i);
}

std::size_t ConsoleCellScreen::escape(std::string_view data, std::size_t i) {
    if (i + 1 >= data.size()) return kCutOff;
    const char kind = data[i + 1];
    if (kind == '[') return controlSequence(data, i);
    // A string, shown nowhere.
    if (kind == ']' || kind == 'P' || kind == '_') return stringEnd(data, i + 2);
    return i + 2;  // the keypad modes and the like
}

// Nothing is applied until the final byte has arrived, so starting over after a cut does not carry
// out a sequence twice.
std::size_t ConsoleCellScreen::controlSequence(std::string_view data, std::size_t i) {
    std::size_t j = i + 2;
    while (j < data.size() && !finalByte(data[j]))
        ++j;
    if (j >= data.size()) return kCutOff;
    // The parameters and intermediates before the final byte.
    std::string_view params = data.substr(i + 2, j - i - 2);
    while (!params.empty() && params.back() == ' ')
        params.remove_suffix(1);
    sequence(params, data[j]);
    return j + 1;
}

void ConsoleCellScreen::control(unsigned char b) {
    if (b == '\r') x_ = 0;
    // A line feed keeps the column, and on the last row it does nothing: the grid does not scroll.
    if (b == '\n') y_ = std::min(rows_ - 1, y_ + 1);
    if (b == '\b') x_ = std::max(0, std::min(x_, columns_ - 1) - 1);
}

std::size_t ConsoleCellScreen::character(std::string_view data, std::size_t i) {
    const auto b = static_cast<unsigned char>(data[i]);
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + length > data.size()) return kCutOff;
    // A stray continuation byte becomes U+FFFD. Otherwise the mask keeps the lead byte's data
    // bits: C3 A9 gives 3, then 3 * 64 + 29h = E9h.
    char32_t c = length == 1 ? 0xFFFD : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3F);
    // A cell holds a single UTF-16 unit, so characters that need a surrogate pair show as a
    // question mark.
    put(c > 0xFFFF ? u'?' : static_cast<char16_t>(c));
    return i + length;
}

// A run spans the first to the last changed cell of a row, with unchanged ones between: changes at
// columns 3 and 9 give seven cells. Each row is then marked clean, so a second call returns
// nothing new.
std::vector<ConsoleRun> ConsoleCellScreen::takeChanges() {
    std::vector<ConsoleRun> runs;
    for (int y = 0; y < rows_; ++y) {
        int& from = dirtyFrom_[static_cast<std::size_t>(y)];
        int& to = dirtyTo_[static_cast<std::size_t>(y)];
        if (from > to) continue;
        ConsoleRun run{from, y, {}};
        const auto begin = cells_.begin() + y * columns_;
        run.cells.assign(begin + from, begin + to + 1);
        runs.push_back(std::move(run));
        from = 1;
        to = 0;
    }
    return runs;
}

}  // namespace talvo
