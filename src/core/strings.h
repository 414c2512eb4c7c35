// String and file-name utilities on CP437 byte strings. Pure; results are cut at 255 bytes.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace talvo {

inline constexpr std::size_t kMaxString = 255;

// A set of byte values, as the word-extraction routine takes its delimiters.
class CharSet {
  public:
    CharSet() = default;
    CharSet(std::initializer_list<unsigned char> chars) {
        for (unsigned char c : chars)
            bits_.set(c);
    }
    bool contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }

  private:
    std::bitset<256> bits_;
};

// The key-token delimiter of definition texts.
inline constexpr char kTokenDelimiter = static_cast<char>(0xF9);

std::string hexByte(std::uint8_t b);
// Integer rule: trailing blanks ignored, leading blanks and a sign allowed, decimal digits or
// '$' and hexadecimal digits; the low 16 bits of the value. On failure n is the 1-based
// position where parsing stopped.
[[nodiscard]] bool strToInt(std::string_view s, std::int16_t& n);
// trimBlanks, then strToInt; 0 when the text is not a number.
std::int16_t toNumber(std::string_view s);
std::string intToStr(std::int32_t n);
std::string padRight(std::string_view s, char ch, std::size_t width);
std::string padRightBlank(std::string_view s, std::size_t width);
std::string padLeft(std::string_view s, char ch, std::size_t width);
std::string padLeftBlank(std::string_view s, std::size_t width);
std::string center(std::string_view s, char ch, std::size_t width);
std::string centerBlank(std::string_view s, std::size_t width);
// Drops trailing, then leading characters with codes 0 to 32.
std::string trimBlanks(std::string_view s);
// The n-th maximal run (from 1) of characters not in `delimiters`; empty when there is none.
std::string wordN(std::size_t n, std::string_view s, const CharSet& delimiters);

// File names as the program's own texts treat them: ':' and '\' (and '/', the host's
// separator) and NUL separate, and names are cut as the program's string fields cut them (64
// characters after a dot, 64 for a bare name). These rules shape what messages and the status
// line show and what LASTFILE.DAT holds, so they stay exactly as they are; the file dialogs'
// helpers in tui/file_names.h work on host paths instead, with no drive part and no cuts.
bool isPathSeparator(char c);
// dotPos: 1-based position of the last '.', 0 if none; true when there is a dot and no
// directory separator among the (at most 64) characters after it.
bool hasExtension(std::string_view name, std::size_t& dotPos);
std::string defaultExtension(std::string_view name, std::string_view ext);
std::string justFileName(std::string_view path);
std::string justPathName(std::string_view path);
// dir plus a separator, unless dir is empty or ends with ':' or a separator. The separator is
// '/' when dir already uses '/', else '\'.
std::string addBackslash(std::string_view dir);
// name made absolute against `currentDirectory`. Where the current directory has a drive
// ("C:\WORK", on Windows) a name keeps to drives: "\X" is on the current drive, "D:X" in D's
// current directory, which `driveDirectory` gives (when it is not set or gives nothing, the
// current directory for the current drive and the root for another). Where it has none (POSIX)
// a drive letter means nothing: "D:X" is X in the current directory.
std::string fullPathName(std::string_view name, std::string_view currentDirectory,
                         const std::function<std::string(char drive)>& driveDirectory = {});

unsigned char upCaseNational(unsigned char ch);
unsigned char lowCaseNational(unsigned char ch);
std::string upperStr(std::string_view s);
std::string lowerStr(std::string_view s);

}  // namespace talvo
