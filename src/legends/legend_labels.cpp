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
constexpr std::string_view kOpenQuoteError = " !!\r\rClosing quote missing !!\r";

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

// The file's text in UTF-8 (decoded from code page 437 when it is not UTF-8), with every line
// ending in LF and each tab a blank (in code page 437 its byte would show as a glyph).
std::string decodedText(std::string_view text) {
    const bool utf8 = cp437::isValidUtf8(text);
    std::string out;
    std::size_t start = 0;
    const auto line = [&](std::string_view raw) {
        std::string decoded(raw);
        std::replace(decoded.begin(), decoded.end(), '\t', ' ');
        out += utf8 ? decoded : cp437::toUtf8(decoded);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        line(text.substr(start, i - start));
        out += '\n';
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) line(text.substr(start));
    return out;
}

// The length of the line end at `at` (CR LF, LF or CR), 0 where none is.
std::size_t lineEndAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == '\n') return 1;
    if (text[at] != '\r') return 0;
    return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// What a backslash and the character after it stand for, or 0 for a backslash that escapes
// nothing (it stays).
char escaped(std::string_view text, std::size_t backslash) {
    if (backslash + 1 >= text.size()) return 0;
    switch (text[backslash + 1]) {
        case 'n':
            return '\n';
        case ',':
            return ',';
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

// One line of the file as fields: split at commas, as spreadsheets write them (RFC 4180: a field
// in double quotes holds commas and line ends, "" is a quote) and with the escapes \n, \, and
// \\ undone in every field. A quoted field that goes on past a line end takes the next line in.
struct Record {
    int line = 0;  // where it starts, counting every line from 1
    std::vector<std::string> fields;
    std::vector<bool> quoted;
    bool quoteOpen = false;  // the text ended inside a quoted field
};

class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // The next record that is not a blank line; false at the end of the text.
    bool next(Record& r) {
        while (pos_ < text_.size()) {
            ++line_;
            std::size_t end = pos_;
            while (end < text_.size() && !lineEndAt(text_, end))
                ++end;
            if (trimBlanks(text_.substr(pos_, end - pos_)).empty()) {
                pos_ = end + lineEndAt(text_, end);
                continue;
            }
            r = Record{};
            r.line = line_;
            read(r);
            return true;
        }
        return false;
    }

  private:
    void read(Record& r) {
        std::string field;
        bool quoted = false;
        bool fieldStart = true;
        while (true) {
            if (fieldStart) {
                fieldStart = false;
                std::size_t j = pos_;
                while (j < text_.size() && text_[j] == ' ')
                    ++j;
                if (j < text_.size() && text_[j] == '"') {
                    quoted = true;
                    pos_ = j + 1;
                    if (!readQuoted(field)) {
                        r.quoteOpen = true;
                        break;
                    }
                }
            }
            const std::size_t lineEnd = lineEndAt(text_, pos_);
            if (pos_ >= text_.size() || lineEnd) {
                pos_ += lineEnd;
                break;
            }
            const char c = text_[pos_];
            if (c == ',') {
                r.fields.push_back(std::move(field));
                r.quoted.push_back(quoted);
                field.clear();
                quoted = false;
                fieldStart = true;
                ++pos_;
            } else if (c == '\\' && escaped(text_, pos_)) {
                field += escaped(text_, pos_);
                pos_ += 2;
            } else {
                field += c;
                ++pos_;
            }
        }
        r.fields.push_back(std::move(field));
        r.quoted.push_back(quoted);
    }

    // The rest of a quoted field, up to and past its closing quote; false when the text ends
    // first.
    bool readQuoted(std::string& field) {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            if (const std::size_t lineEnd = lineEndAt(text_, pos_)) {
                field += '\n';
                pos_ += lineEnd;
                ++line_;
            } else if (c == '\\' && escaped(text_, pos_)) {
                field += escaped(text_, pos_);
                pos_ += 2;
            } else {
                field += c;
                ++pos_;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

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

// The lines of the text, without empty lines before or after them.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + lines[i];
    const std::size_t first = out.find_first_not_of('\n');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of('\n') + 1 - first);
}

// A field of a line as readLabels reads it back: backslashes and line breaks escaped, and a
// field that begins with a quote written in quotes (RFC 4180), else its commas escaped.
std::string labelsField(std::string_view s) {
    const bool quoted = s.starts_with('"');
    std::string out = quoted ? "\"" : "";
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"' && quoted)
            out += "\"\"";
        else if (c == ',' && !quoted)
            out += "\\,";
        else
            out += c;
    }
    return quoted ? out + "\"" : out;
}

const LegendCap* capCovering(const std::vector<LegendCap>& caps, int row, int column) {
    for (const LegendCap& cap : caps)
        if (cap.covers(row, column)) return &cap;
    return nullptr;
}

std::string_view fieldOf(const Record& r, std::size_t i) {
    return i < r.fields.size() ? std::string_view(r.fields[i]) : std::string_view();
}

// What is wrong with the key a line names: a row or column out of the grid, a key with no cap
// of its own there.
std::vector<std::string> placeFaults(const std::vector<LegendCap>& caps, int row, int column) {
    std::vector<std::string> faults;
    const bool rowOk = row >= 1 && row <= kRows;
    const bool columnOk = column >= 1 && column <= kColumns;
    if (!rowOk) faults.emplace_back(kRowError);
    if (!columnOk) faults.emplace_back(kColumnError);
    if (!rowOk || !columnOk) return faults;
    const LegendCap* cap = capCovering(caps, row, column);
    if (!cap)
        faults.emplace_back(kOffKeypadError);
    else if (cap->row != row || cap->column != column)
        faults.push_back(partOfCapError(*cap));
    return faults;
}

// The small text's lines: the rest of the line, whose commas beyond its start are its own.
std::vector<std::string> smallLinesOf(const Record& r) {
    if (r.fields.size() <= 3) return {};
    std::string small;
    for (std::size_t i = 3; i < r.fields.size(); ++i)
        small += (i > 3 ? "," : "") + r.fields[i];
    return splitAtBreaks(small);
}

}  // namespace

LabelsFile readLabels(std::string_view bytes, const KeyboardSetup& setup) {
    LabelsFile out;
    const std::vector<LegendCap> caps = legendCaps(setup);
    const std::string text = decodedText(fileText(bytes));
    RecordReader reader(text);
    for (Record r; reader.next(r);) {
        const int row = toNumber(fieldOf(r, 0));
        const int column = toNumber(fieldOf(r, 1));
        const std::vector<std::string> smallLines = smallLinesOf(r);
        std::vector<std::string> faults = placeFaults(caps, row, column);
        // Nothing after the column's comma: no text at all ("" is a text, an empty one).
        const bool textGiven =
            r.fields.size() > 3 || (r.fields.size() == 3 && (r.quoted[2] || !r.fields[2].empty()));
        if (!textGiven) faults.emplace_back(kNoTextError);
        if (smallLines.size() > 2) faults.emplace_back(kSmallLinesError);
        if (r.quoteOpen) faults.emplace_back(kOpenQuoteError);
        for (std::string& what : faults)
            out.errors.push_back({r.line, std::move(what)});
        if (!faults.empty()) continue;
        KeyLegend legend{joinLines(splitAtBreaks(std::string(fieldOf(r, 2)))), {}, {}};
        if (!smallLines.empty()) legend.func1 = smallLines[0];
        if (smallLines.size() > 1) legend.func2 = smallLines[1];
        out.legends[keyNumber(row, column)] = legend;
    }
    return out;
}

std::string labelsLine(int row, int column, const KeyLegend& legend) {
    // A blank text, not an empty one, is an empty box.
    std::string line = std::to_string(row) + "," + std::to_string(column) + "," +
                       (legend.empty() ? " " : labelsField(legend.lower));
    if (legend.hasFuncLines()) {
        line += "," + labelsField(legend.func2.empty() ? legend.func1
                                                       : legend.func1 + "\n" + legend.func2);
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
