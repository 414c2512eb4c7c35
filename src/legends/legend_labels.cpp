#include "legends/legend_labels.h"

#include <algorithm>

#include "core/strings.h"
#include "legends/sheet_geometry.h"
#include "platform/cp437.h"

namespace talvo {
namespace {

constexpr std::string_view kRowError = " !!\r\rRow not in range !!\r";
constexpr std::string_view kColumnError = " !!\r\rColumn not in range !!\r";
constexpr std::string_view kNoTextError = " !!\r\rKey value not specified !!\r";
constexpr std::string_view kSmallLinesError = " !!\r\rSmall text of more than two lines !!\r";
constexpr std::string_view kOffKeypadError = " !!\r\rKey not on the keypad !!\r";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfText = '\x1A';

std::string partOfCapError(const LegendCap& cap) {
    return " !!\r\rKey is part of the cap at " + std::to_string(cap.row) + "," +
           std::to_string(cap.column) + " !!\r";
}

// The text of the file: up to a Ctrl-Z, without a byte-order mark.
std::string_view fileText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(kEndOfText));
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

// Lines end with CR LF, LF or CR.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view nextField(std::string_view& line) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    return field;
}

std::string trimSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') + 1 - first));
}

std::vector<std::string> splitAtBreaks(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(trimSpaces(std::string_view(s).substr(start, nl - start)));
    lines.push_back(trimSpaces(std::string_view(s).substr(start)));
    return lines;
}

// The text and the small text of a line's text field, escapes undone, each line of them
// without blanks at its ends.
struct LabelText {
    std::vector<std::string> text;
    std::vector<std::string> small;
};
LabelText unescape(std::string_view field) {
    std::string text;
    std::string small;
    bool inSmall = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        std::string& out = inSmall ? small : text;
        const char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            const char next = field[i + 1];
            if (next == 'n' || next == ',' || next == '\\') {
                out += next == 'n' ? '\n' : next;
                ++i;
                continue;
            }
        }
        if (c == ',' && !inSmall) {
            inSmall = true;
            continue;
        }
        out += c;
    }
    LabelText out{splitAtBreaks(text), {}};
    if (inSmall) out.small = splitAtBreaks(small);
    return out;
}

// The lines of the text, without empty lines before or after them.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + lines[i];
    const std::size_t first = out.find_first_not_of('\n');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of('\n') + 1 - first);
}

std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == ',') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

const LegendCap* capCovering(const std::vector<LegendCap>& caps, int row, int column) {
    for (const LegendCap& cap : caps)
        if (cap.covers(row, column)) return &cap;
    return nullptr;
}

}  // namespace

LabelsFile readLabels(std::string_view bytes, const KeyboardSetup& setup) {
    LabelsFile out;
    const std::vector<LegendCap> caps = legendCaps(setup);
    const std::string_view text = fileText(bytes);
    const bool utf8 = cp437::isValidUtf8(text);
    int counter = 0;
    for (const std::string_view raw : splitLines(text)) {
        ++counter;
        // A tab is a blank, also in code page 437, where its byte would show as a glyph.
        std::string decoded(raw);
        std::replace(decoded.begin(), decoded.end(), '\t', ' ');
        if (!utf8) decoded = cp437::toUtf8(decoded);
        std::string_view line = decoded;
        if (trimBlanks(line).empty()) continue;
        const auto error = [&](std::string_view what) {
            out.errors.push_back({counter, std::string(what)});
        };
        const std::size_t errorsBefore = out.errors.size();
        const int row = toNumber(nextField(line));
        const int column = toNumber(nextField(line));
        const bool rowOk = row >= 1 && row <= kRows;
        const bool columnOk = column >= 1 && column <= kColumns;
        if (!rowOk) error(kRowError);
        if (!columnOk) error(kColumnError);
        if (rowOk && columnOk) {
            const LegendCap* cap = capCovering(caps, row, column);
            if (!cap) {
                error(kOffKeypadError);
            } else if (cap->row != row || cap->column != column) {
                error(partOfCapError(*cap));
            }
        }
        if (line.empty()) error(kNoTextError);
        const LabelText label = unescape(line);
        if (label.small.size() > 2) error(kSmallLinesError);
        if (out.errors.size() > errorsBefore) continue;
        KeyLegend legend{joinLines(label.text), {}, {}};
        if (!label.small.empty()) legend.func1 = label.small[0];
        if (label.small.size() > 1) legend.func2 = label.small[1];
        out.legends[keyNumber(row, column)] = legend;
    }
    return out;
}

std::string labelsLine(int row, int column, const KeyLegend& legend) {
    // A blank text, not an empty one, is an empty box.
    std::string line = std::to_string(row) + "," + std::to_string(column) + "," +
                       (legend.empty() ? " " : escape(legend.lower));
    if (legend.hasFuncLines()) {
        line += "," + escape(legend.func1);
        if (!legend.func2.empty()) line += "\\n" + escape(legend.func2);
    }
    return line;
}

std::vector<std::string> labelsLines(const KeyboardSetup& setup) {
    std::vector<std::string> lines;
    for (const LegendCap& cap : legendCaps(setup)) {
        const KeyLegend legend =
            keyLegend(setup.keyAt(cap.row, cap.column), setup.options.language);
        if (!legend.empty()) lines.push_back(labelsLine(cap.row, cap.column, legend));
    }
    return lines;
}

}  // namespace talvo
