#include "core/text_file.h"

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace talvo {

std::vector<std::string> splitTextLines(std::string_view text, std::size_t maxLine) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;  // characters seen since the last line end
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\x1A') break;
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        pending = true;
        if (line.size() < maxLine) line.push_back(c);
    }
    if (pending) lines.push_back(std::move(line));
    return lines;
}

std::optional<std::vector<std::string>> readTextLines(FileSystem& fs, std::string_view name) {
    auto file = fs.openRead(name);
    if (!file) return std::nullopt;
    std::string bytes;
    char buf[65536];
    for (;;) {
        const std::size_t n = file->readSome(buf, sizeof buf);
        if (n == 0) break;
        bytes.append(buf, n);
    }
    return splitTextLines(cp437::decodeTextFile(bytes));
}

std::optional<std::string> readFirstLine(FileSystem& fs, std::string_view name) {
    auto file = fs.openRead(name);
    if (!file) return std::nullopt;
    // 255 characters take at most 4 bytes each in UTF-8.
    constexpr std::size_t kMaxBytes = 255 * 4;
    std::string bytes;
    char buf[256];
    while (bytes.size() < kMaxBytes) {
        const std::size_t n = file->readSome(buf, sizeof buf);
        if (n == 0) break;
        bytes.append(buf, n);
        if (bytes.find_first_of("\r\n\x1A") != std::string::npos) break;
    }
    const auto end = bytes.find_first_of("\r\n\x1A");
    const bool truncated = end == std::string::npos && bytes.size() >= kMaxBytes;
    if (end != std::string::npos) bytes.resize(end);
    if (bytes.size() > kMaxBytes) bytes.resize(kMaxBytes);
    std::string text;
    if (truncated) {
        // A line cut inside a UTF-8 sequence is judged without the broken tail.
        text = bytes;
        for (std::size_t back = 0; back < 4 && back < bytes.size(); ++back) {
            const std::string_view prefix(bytes.data(), bytes.size() - back);
            if (cp437::isValidUtf8(prefix)) {
                text = cp437::decodeTextFile(prefix);
                break;
            }
        }
    } else {
        text = cp437::decodeTextFile(bytes);
    }
    if (text.size() > 255) text.resize(255);
    return text;
}

}  // namespace talvo
