/*
 * Parses and formats numbers, pads and splits text, takes file names apart and maps letter case,
 * on strings with one byte per character. The functions keep no state and return new strings,
 * leaving their input as it was. Results built by padding or joining go through fitString, which
 * cuts without telling the caller, while trimming and case mapping apply no limit. The path
 * functions build on each other: defaultExtension asks hasExtension, and fullPathName joins its
 * parts with addBackslash.
 */
#include "core/strings.h"

#include "platform/cp437_case.h"

namespace talvo {
namespace {

// A string result as a string field holds it: at most kMaxString bytes.
std::string fitString(std::string s) {
    if (s.size() > kMaxString) s.resize(kMaxString);
    return s;
}

// Gives -1 for a character that is no hexadecimal digit. strToInt uses it for decimal too and
// rejects the values 10 to 15 by comparing with the base.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string hexByte(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

// The range is checked at 32 bits but only 16 are kept: "65537" gives 1 and "$FFFF" gives -1.
// "12x" fails with n = 3.
bool strToInt(std::string_view s, std::int16_t& n) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const bool hex = i < s.size() && s[i] == '$';
    if (hex) ++i;
    const int base = hex ? 16 : 10;
    std::int64_t value = 0;
    const std::size_t firstDigit = i;
    for (; i < s.size(); ++i) {
        const int d = hexValue(s[i]);
        if (d < 0 || d >= base) break;
        value = value * base + d;
        // The bound is one above the largest positive value because -2147483648 is accepted.
        // Leaving here keeps i on the digit that went too far, so the test below fails, and it
        // keeps a long run of digits from overflowing the 64-bit value.
        if (value > 0x80000000LL) break;  // past every 32-bit value: stop here
    }
    const std::int64_t signedValue = negative ? -value : value;
    // i == firstDigit catches a text without digits, such as "-" or "$"; i < s.size() catches a
    // stop before the end.
    if (i == firstDigit || i < s.size() || signedValue > 0x7FFFFFFFLL ||
        signedValue < -0x80000000LL) {
        n = static_cast<std::int16_t>(i + 1);
        return false;
    }
    n = static_cast<std::int16_t>(static_cast<std::uint16_t>(signedValue & 0xFFFF));
    return true;
}

std::int16_t toNumber(std::string_view s) {
    std::int16_t n = 0;
    // After a failure n holds a position, not a number, so it must not be passed on. Trimming
    // first also removes tabs and other control characters, which strToInt would reject.
    return strToInt(trimBlanks(s), n) ? n : 0;
}

std::string intToStr(std::int32_t n) {
    return std::to_string(n);
}

// A text already wider than width is not shortened to it.
std::string padRight(std::string_view s, char ch, std::size_t width) {
    std::string r(s);
    if (r.size() < width) r.append(width - r.size(), ch);
    return fitString(std::move(r));
}

std::string padRightBlank(std::string_view s, std::size_t width) {
    return padRight(s, ' ', width);
}

std::string padLeft(std::string_view s, char ch, std::size_t width) {
    if (s.size() >= width) return fitString(std::string(s));
    return fitString(std::string(width - s.size(), ch) + std::string(s));
}

std::string padLeftBlank(std::string_view s, std::size_t width) {
    return padLeft(s, ' ', width);
}

std::string center(std::string_view s, char ch, std::size_t width) {
    if (s.size() >= width) return fitString(std::string(s));
    std::string r(width, ch);
    // An odd remainder goes to the right: "ab" in width 5 gets one fill character before it and
    // two after.
    r.replace((width - s.size()) / 2, s.size(), s);
    return fitString(std::move(r));
}

std::string centerBlank(std::string_view s, std::size_t width) {
    return center(s, ' ', width);
}

std::string trimBlanks(std::string_view s) {
    // Without the cast, characters above 127 would be negative where char is signed and would be
    // trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    return std::string(s);
}

std::string wordN(std::size_t n, std::string_view s, const CharSet& delimiters) {
    std::string word;
    if (n == 0) return word;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        // A run of delimiters counts as one, so with ',' the second word of ",a,,b" is "b".
        while (i < s.size() && delimiters.contains(s[i]))
            ++i;
        if (i >= s.size()) break;
        ++count;
        const std::size_t start = i;
        while (i < s.size() && !delimiters.contains(s[i]))
            ++i;
        if (count == n) return fitString(std::string(s.substr(start, i - start)));
    }
    return word;
}

bool isPathSeparator(char c) {
    return c == ':' || c == '\\' || c == '/' || c == '\0';
}

// dotPos is set even when the result is false: in "C:\A.B\FILE" it is 5, but the separator after
// the dot means there is no extension. "FILE." counts as having one, so defaultExtension leaves it
// alone.
bool hasExtension(std::string_view name, std::size_t& dotPos) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        dotPos = 0;
        return false;
    }
    dotPos = dot + 1;
    const std::string_view after = name.substr(dot + 1, 64);
    return after.find_first_of("\\/") == std::string_view::npos;
}

std::string defaultExtension(std::string_view name, std::string_view ext) {
    std::size_t dot = 0;
    if (hasExtension(name, dot)) return fitString(std::string(name));
    return fitString(std::string(name) + "." + std::string(ext));
}

std::string justFileName(std::string_view path) {
    std::size_t i = path.size();
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    return std::string(path.substr(i, 64));
}

// "C:\DIR\F" gives "C:\DIR", but "C:\F" gives "C:\" with its separator, since "C:" alone would
// mean the drive's current directory. "C:F" gives "C:", and a bare name gives an empty string.
std::string justPathName(std::string_view path) {
    std::size_t i = path.size();  // 1-based position of the last separator, 0 if none
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    if (i == 0) return {};
    if (i == 1) return std::string(path.substr(0, 1));
    const char c = path[i - 1];
    if (c == '\\' || c == '/') {
        if (path[i - 2] == ':') return std::string(path.substr(0, i));
        return std::string(path.substr(0, i - 1));
    }
    return std::string(path.substr(0, i));  // ':' (or NUL)
}

std::string addBackslash(std::string_view dir) {
    if (dir.empty()) return {};
    const char last = dir.back();
    // A separator after "D:" would turn the drive's current directory into its root, so ':' is
    // left as it is.
    if (last == ':' || last == '\\' || last == '/') return std::string(dir);
    const char sep = dir.find('/') != std::string_view::npos ? '/' : '\\';
    return fitString(std::string(dir) + sep);
}

std::string fullPathName(std::string_view name, std::string_view currentDirectory,
                         const std::function<std::string(char drive)>& driveDirectory) {
    const bool drives = currentDirectory.size() >= 2 && currentDirectory[1] == ':';
    const auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        if (colon + 1 < name.size() && (name[colon + 1] == '\\' || name[colon + 1] == '/')) {
            return fitString(std::string(name));
        }
        std::string directory(currentDirectory);
        // The first character names the drive when it is a letter; anything else the current
        // one.
        const unsigned char letter = upCaseNational(static_cast<unsigned char>(name[0]));
        // Both letters are compared in upper case, so "c:X" from "C:\WORK" stays in the current
        // directory.
        if (drives && letter >= 'A' && letter <= 'Z' &&
            letter != upCaseNational(static_cast<unsigned char>(currentDirectory[0]))) {
            directory = driveDirectory ? driveDirectory(static_cast<char>(letter)) : "";
            if (directory.empty()) directory = std::string(1, static_cast<char>(letter)) + ":\\";
        }
        // From "C:\WORK", "E:X" becomes "E:\X" when driveDirectory is not set; from "/home" it
        // becomes "/home/X". At most 100 characters after the colon are kept.
        return fitString(addBackslash(directory) + std::string(name.substr(colon + 1, 100)));
    }
    if (name.empty()) return addBackslash(currentDirectory);
    if (name[0] == '\\' || name[0] == '/') {
        // "\X" gets the current drive in front, but a name starting with two separators is a
        // network path and must not get one.
        if (drives && !(name.size() > 1 && (name[1] == '\\' || name[1] == '/')))
            return fitString(std::string(currentDirectory.substr(0, 2)) + std::string(name));
        return fitString(std::string(name));
    }
    return fitString(addBackslash(currentDirectory) + std::string(name));
}

unsigned char upCaseNational(unsigned char ch) {
    return cp437::upCase(ch);
}
unsigned char lowCaseNational(unsigned char ch) {
    return cp437::lowCase(ch);
}

std::string upperStr(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(upCaseNational(static_cast<unsigned char>(c)));
    return r;
}

std::string lowerStr(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(lowCaseNational(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace talvo
