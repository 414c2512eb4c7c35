// Code page 437 at the program's boundary: every string inside the program is CP437 bytes;
// text is converted only where it enters or leaves (terminal, command line, file names, text
// files).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvo::cp437 {

// Byte written for a character that code page 437 cannot hold, where dropping it would change
// the meaning of the text (file names, text files): the "■" glyph.
inline constexpr char kReplacement = static_cast<char>(0xFE);

// The Unicode character the PC screen shows for a CP437 byte (00h shows as a blank).
char32_t toUnicode(unsigned char byte);

// The CP437 byte for a Unicode character, if code page 437 holds it.
std::optional<unsigned char> fromUnicode(char32_t ch);

// CP437 bytes to UTF-8, every byte as its screen glyph.
std::string toUtf8(std::string_view text);

// Appends the UTF-8 form of one CP437 byte.
void appendUtf8(std::string& out, unsigned char byte);

// UTF-8 to CP437. Characters CP437 cannot hold become `replacement`, or are dropped when it is
// empty. Invalid UTF-8 bytes are taken as CP437 bytes themselves.
std::string fromUtf8(std::string_view utf8, std::optional<char> replacement = kReplacement);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// A text file's bytes as CP437: UTF-8 when the bytes are valid UTF-8 and contain a byte above
// 7Fh, otherwise the bytes themselves.
std::string decodeTextFile(std::string_view bytes);

// Decodes one UTF-8 sequence at `pos`; returns the code point and advances `pos`, or nullopt
// (leaving `pos`) when the bytes there do not form a complete, valid sequence.
std::optional<char32_t> decodeUtf8At(std::string_view bytes, std::size_t& pos);

void appendUtf8CodePoint(std::string& out, char32_t cp);

}  // namespace talvo::cp437
