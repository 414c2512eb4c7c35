// Reading text files the DOS way: lines end with CR LF, LF or CR, Ctrl-Z ends the text, a line
// keeps at most 255 characters. Bytes are CP437, or UTF-8 when they are valid UTF-8 with bytes
// above 7Fh.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

class FileSystem;

// Splits CP437 text into lines of at most `maxLine` characters (the rest of a longer line is
// skipped).
std::vector<std::string> splitTextLines(std::string_view text, std::size_t maxLine = 255);

// All lines of a text file; nullopt when it cannot be opened or read.
std::optional<std::vector<std::string>> readTextLines(FileSystem& fs, std::string_view name);

// The first line only, reading no more of the file than that line needs.
std::optional<std::string> readFirstLine(FileSystem& fs, std::string_view name);

}  // namespace talvo
