/*
 * Turns the bytes of a help text into topics that can be looked up by context number. load reads
 * the file and passes it to parse, which checks the signature and feeds the remaining lines to
 * addLine; that starts a topic or adds text to the last one. index_ maps context numbers to
 * positions in topics_, so several contexts can share a topic. An error in any line rejects the
 * whole file, whereas looking up an unknown context yields a stand-by topic.
 */
#include "tui/help_file.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace talvo::tui {
namespace {

constexpr std::string_view kSignature = "TALVO HELP";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A context number: decimal, or hexadecimal with 0x; 0 to 65535.
std::optional<std::uint16_t> parseContext(std::string_view s) {
    s = trim(s);
    int base = 10;
    // A bare "0x" is too short for this branch; it is read as decimal and refused because the x is
    // left over.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    unsigned long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The number must use up the whole text: "0x10" gives 16, while "12a" is refused.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

// One text line: "{keyword:context}" becomes a cross reference, "{{" a brace.
bool addTopicLine(HelpTopic& t, std::string_view raw) {
    std::string out;
    // The line is not yet in t.lines, so the current size is its index.
    const int lineNo = static_cast<int>(t.lines.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '{' && i + 1 < raw.size() && raw[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < raw.size() && raw[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '{') {
            const auto close = raw.find('}', i);
            if (close == std::string_view::npos) return false;
            const std::string_view inner = raw.substr(i + 1, close - i - 1);
            // The last colon separates the context, so a keyword may contain colons: "{File:
            // open:20}" shows "File: open" and leads to 20.
            const auto colon = inner.rfind(':');
            if (colon == std::string_view::npos) return false;
            const auto target = parseContext(inner.substr(colon + 1));
            if (!target || colon == 0) return false;
            // The column counts shown text, not source text. "See {Menus:12} now" becomes "See
            // Menus now" with a reference at column 4, length 5, target 12.
            CrossRef ref{lineNo, static_cast<int>(out.size()), static_cast<int>(colon), *target};
            out.append(inner.substr(0, colon));
            t.refs.push_back(ref);
            i = close;
            continue;
        }
        out.push_back(c == '\t' ? ' ' : c);
    }
    if (out.size() > HelpFile::kMaxLineLength) {
        out.resize(HelpFile::kMaxLineLength);
        // References are stored left to right, so those cut off are at the end. With a limit of
        // 512, one at column 508 of length 6 would end at 514 and is dropped; the line test
        // protects references of earlier lines.
        while (!t.refs.empty() && t.refs.back().line == lineNo &&
               t.refs.back().column + t.refs.back().length > static_cast<int>(out.size()))
            t.refs.pop_back();
    }
    t.lines.push_back(std::move(out));
    return true;
}

// The next line of `rest`, without its line end; `rest` goes on after it.
std::string_view takeLine(std::string_view& rest) {
    const auto nl = rest.find('\n');
    // Without a line end nl is npos, and substr then takes all that is left.
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Trailing blank lines of a topic are not shown (a line that holds a reference stays).
void dropTrailingBlanks(HelpTopic& t) {
    while (!t.lines.empty() && trim(t.lines.back()).empty() &&
           (t.refs.empty() || t.refs.back().line < static_cast<int>(t.lines.size()) - 1))
        t.lines.pop_back();
}

const HelpTopic& noHelp() {
    static const HelpTopic t = [] {
        HelpTopic h;
        h.lines.push_back("");
        h.lines.push_back(" No help available in this context.");
        return h;
    }();
    return t;
}

}  // namespace

std::optional<HelpFile> HelpFile::parse(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) return std::nullopt;
    const std::string text = cp437::decodeTextFile(bytes);
    // rest points into the local text; topics hold their own strings, so nothing refers to it
    // after the return.
    std::string_view rest = text;
    // Skip a UTF-8 byte order mark read as CP437.
    if (rest.size() >= 3 && rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    if (rest.empty() || trim(takeLine(rest)).substr(0, kSignature.size()) != kSignature)
        return std::nullopt;
    HelpFile file;
    while (!rest.empty()) {
        if (!file.addLine(takeLine(rest))) return std::nullopt;
    }
    if (file.topics_.empty()) return std::nullopt;
    for (auto& t : file.topics_)
        dropTrailingBlanks(*t);
    return file;
}

// Comments are tested first, so a line starting with a semicolon is left out of a topic's text as
// well.
bool HelpFile::addLine(std::string_view line) {
    if (!line.empty() && line[0] == ';') return true;  // a comment
    if (line.substr(0, 6) == ".topic") return addTopic(line.substr(6));
    // Only blank lines come before the first topic.
    if (topics_.empty()) return trim(line).empty();
    return addTopicLine(*topics_.back(), line);
}

bool HelpFile::addTopic(std::string_view contexts) {
    if (topics_.size() >= kMaxTopics || trim(contexts).empty()) return false;
    topics_.push_back(std::make_shared<HelpTopic>());
    while (!contexts.empty()) {
        const auto comma = contexts.find(',');
        const auto ctx = parseContext(contexts.substr(0, comma));
        // A context may appear once in the whole file. For ".topic 5, 0x10" both 5 and 16 get the
        // index of the topic just added.
        if (!ctx || index_.count(*ctx)) return false;
        index_[*ctx] = topics_.size() - 1;
        contexts =
            comma == std::string_view::npos ? std::string_view() : contexts.substr(comma + 1);
    }
    return true;
}

std::optional<HelpFile> HelpFile::load(talvo::FileSystem& files, std::string_view name) {
    if (name.empty()) return std::nullopt;
    const auto in = files.openRead(name);
    // The size is checked before memory is set aside for the contents.
    if (!in || in->size() > kMaxBytes) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(in->size()), '\0');
    if (!bytes.empty() && !in->read(bytes.data(), bytes.size())) return std::nullopt;
    return parse(bytes);
}

// The reference stays good as long as this object, or a copy sharing its topics, exists; the
// stand-by topic is static.
const HelpTopic& HelpFile::topic(std::uint16_t context) const {
    const auto it = index_.find(context);
    if (it == index_.end()) return noHelp();
    return *topics_[it->second];
}

}  // namespace talvo::tui
