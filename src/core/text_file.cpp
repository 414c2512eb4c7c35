/*
 * Reads text in CP437 or UTF-8 and gives it out as CP437 lines of limited length.
 * TextLineReader::open runs the file through a TextEncodingProbe, goes back to the start and hands
 * the judged encoding to a TextLineSplitter, which next() feeds by chunks and empties line by
 * line. Chunks may be cut anywhere, so probe and splitter carry their state from call to call.
 * Ctrl-Z ends the text, and a byte-order mark at the start is dropped. splitTextLines uses the
 * splitter on text in memory, while readFirstLine reads just enough of a file for one line.
 */
#include "core/text_file.h"

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace talvo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kChunk = 16 * 1024;

// Holds back the first bytes until it is known whether they are a byte-order mark; gives the
// bytes to pass on (the mark left out).
std::string_view pastMark(std::string& head, bool& started, std::string_view bytes, bool atEnd) {
    if (started) return bytes;
    const std::size_t take = std::min(bytes.size(), kByteOrderMark.size() - head.size());
    head.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    // Fewer than three bytes may still grow into the mark, so nothing is passed on yet. A text
    // that ends this short is picked up by result() or finish().
    if (head.size() < kByteOrderMark.size() && !atEnd) return {};
    started = true;
    if (head == kByteOrderMark) head.clear();
    // The held bytes go first; the caller handles them, then the rest.
    return bytes;
}

}  // namespace

void TextEncodingProbe::feed(std::string_view bytes) {
    if (!started_) {
        bytes = pastMark(head_, started_, bytes, false);
        if (!started_) return;
        const std::string held = std::move(head_);
        head_.clear();
        scan(held);
    }
    scan(bytes);
}

void TextEncodingProbe::scan(std::string_view bytes) {
    if (ended_ || bytes.empty()) return;
    const auto z = bytes.find(kCtrlZ);
    // Bytes from Ctrl-Z on have no say in the encoding. With ended_ set, a sequence cut off by
    // Ctrl-Z is invalid instead of waiting for more bytes.
    if (z != std::string_view::npos) {
        bytes = bytes.substr(0, z);
        ended_ = true;
    }
    if (!valid_) return;
    std::string joined;
    std::string_view data = bytes;
    // A character split between chunks, such as C3h at the end of one and A9h at the start of the
    // next, is put together before it is decoded.
    if (!carry_.empty()) {
        joined = carry_;
        joined.append(bytes);
        carry_.clear();
        data = joined;
    }
    std::size_t pos = 0;
    while (pos < data.size()) {
        if (static_cast<unsigned char>(data[pos]) < 0x80) {
            ++pos;
            continue;
        }
        high_ = true;
        std::size_t next = pos;
        if (cp437::decodeUtf8At(data, next)) {
            pos = next;
            continue;
        }
        // A sequence cut by the end of the chunk is judged with the next one.
        if (data.size() - pos < 4 && !ended_) {
            // A UTF-8 sequence has at most 4 bytes, so only a shorter tail can be unfinished. If
            // nothing follows, result() takes the leftover as a sign that the text is not UTF-8.
            carry_ = std::string(data.substr(pos));
        } else {
            valid_ = false;
        }
        return;
    }
}

TextEncoding TextEncodingProbe::result() const {
    // Working on a copy lets the held bytes of a very short text be scanned without changing the
    // probe.
    TextEncodingProbe p = *this;
    if (!p.started_) {
        const std::string held = std::move(p.head_);
        p.started_ = true;
        if (held != kByteOrderMark) p.scan(held);
    }
    // Text without a byte above 7Fh is reported as cp437, even after a byte-order mark, and so is
    // not converted.
    return p.high_ && p.valid_ && p.carry_.empty() ? TextEncoding::utf8 : TextEncoding::cp437;
}

TextLineSplitter::TextLineSplitter(TextEncoding encoding, std::size_t maxLine)
    : encoding_(encoding), maxLine_(maxLine) {}

// False tells the caller that Ctrl-Z was met and further input would be ignored.
bool TextLineSplitter::feed(std::string_view bytes) {
    if (!started_) {
        bytes = pastMark(head_, started_, bytes, false);
        if (!started_) return true;
        const std::string held = std::move(head_);
        head_.clear();
        scan(held);
    }
    scan(bytes);
    return !ended_;
}

void TextLineSplitter::scan(std::string_view bytes) {
    for (const char c : bytes) {
        if (ended_) return;
        if (c == kCtrlZ) {
            // An open line is closed, but no empty one is added: "A", a line end and Ctrl-Z give
            // one line.
            if (pending_) endLine();
            ended_ = true;
            return;
        }
        // CR and LF may arrive in different chunks, so the flag outlives the call. CR LF ends one
        // line, while LF CR ends two.
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            endLine();
            afterCr_ = c == '\r';
            continue;
        }
        // Set for characters beyond the limit as well, since it marks that a line is open, not
        // that something was stored.
        pending_ = true;
        if (encoding_ == TextEncoding::utf8) {
            // A character's first byte decides whether its bytes are kept.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // The limit counts characters, not bytes, and continuation bytes share the fate of
                // their first byte, so a cut never leaves half a sequence for the conversion.
                keeping_ = chars_ < maxLine_;
                if (keeping_) ++chars_;
            }
            if (keeping_) line_.push_back(c);
        } else if (line_.size() < maxLine_) {
            line_.push_back(c);
        }
    }
}

void TextLineSplitter::endLine() {
    std::string text = encoding_ == TextEncoding::utf8 ? cp437::fromUtf8(line_) : line_;
    if (text.size() > maxLine_) text.resize(maxLine_);
    lines_.push_back(std::move(text));
    line_.clear();
    chars_ = 0;
    pending_ = false;
}

// Needed after the last feed: it releases a text shorter than the mark and closes a last line that
// has no line end. A second call adds nothing.
void TextLineSplitter::finish() {
    if (!started_) {
        const std::string held = std::move(head_);
        head_.clear();
        started_ = true;
        if (held != kByteOrderMark) scan(held);
    }
    if (!ended_ && pending_) endLine();
    ended_ = true;
}

std::optional<std::string> TextLineSplitter::take() {
    // Nothing here means no line is ready yet; another feed may still bring some.
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

TextLineReader::TextLineReader(std::unique_ptr<InputFile> file, TextEncoding encoding)
    : file_(std::move(file)), splitter_(encoding) {}

TextLineReader::~TextLineReader() = default;

std::unique_ptr<TextLineReader> TextLineReader::open(FileSystem& fs, std::string_view name) {
    auto file = fs.openRead(name);
    if (!file) return nullptr;
    // The encoding is judged on the whole text first, then the lines are read.
    TextEncodingProbe probe;
    std::string buf(kChunk, '\0');
    for (;;) {
        const std::size_t n = file->readSome(buf.data(), buf.size());
        if (n == 0) break;
        const std::string_view chunk(buf.data(), n);
        probe.feed(chunk);
        if (chunk.find(kCtrlZ) != std::string_view::npos) break;
    }
    // The splitter has to see the text from its first byte again. A file that cannot go back is
    // treated like one that cannot be opened.
    if (!file->seek(0)) return nullptr;
    return std::unique_ptr<TextLineReader>(new TextLineReader(std::move(file), probe.result()));
}

std::optional<std::string> TextLineReader::next() {
    for (;;) {
        // Lines already split come out before done_ is looked at, so those of the last chunk are
        // not lost.
        if (auto line = splitter_.take()) return line;
        if (done_) return std::nullopt;
        buf_.resize(kChunk);
        const std::size_t n = file_->readSome(buf_.data(), buf_.size());
        if (n == 0) {
            splitter_.finish();
            done_ = true;
        } else if (!splitter_.feed(std::string_view(buf_.data(), n))) {
            // finish() is not needed here, because the splitter closed its open line at the
            // Ctrl-Z.
            done_ = true;
        }
    }
}

std::vector<std::string> splitTextLines(std::string_view text, std::size_t maxLine) {
    // The bytes are taken as CP437 without a probe. An empty text gives no lines, a single line
    // end gives one empty line.
    TextLineSplitter splitter(TextEncoding::cp437, maxLine);
    splitter.feed(text);
    splitter.finish();
    std::vector<std::string> lines;
    while (auto line = splitter.take())
        lines.push_back(std::move(*line));
    return lines;
}

std::optional<std::string> readFirstLine(FileSystem& fs, std::string_view name) {
    auto file = fs.openRead(name);
    if (!file) return std::nullopt;
    // 255 characters take at most 4 bytes each in UTF-8, after a byte-order mark.
    constexpr std::size_t kMaxBytes = kMaxTextLine * 4 + kByteOrderMark.size();
    std::string bytes;
    char buf[256];
    while (bytes.size() < kMaxBytes) {
        const std::size_t n = file->readSome(buf, sizeof buf);
        if (n == 0) break;
        bytes.append(buf, n);
        if (bytes.find_first_of("\r\n\x1A") != std::string::npos) break;
    }
    // Measured before the mark is removed: four reads of 256 bytes pass the cap of 1023, but 1021
    // bytes left after the mark would look like a complete file.
    const bool capped = bytes.size() >= kMaxBytes;
    if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    const auto end = bytes.find_first_of("\r\n\x1A");
    const bool truncated = end == std::string::npos && capped;
    if (end != std::string::npos) bytes.resize(end);
    if (bytes.size() > kMaxTextLine * 4) bytes.resize(kMaxTextLine * 4);
    std::string text;
    if (truncated) {
        // A line cut inside a UTF-8 sequence is judged without the broken tail.
        text = bytes;
        // A cut leaves at most 3 bytes of a broken sequence, so dropping 0 to 3 is enough. If no
        // prefix is valid UTF-8, the bytes stand as CP437.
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
    if (text.size() > kMaxTextLine) text.resize(kMaxTextLine);
    return text;
}

}  // namespace talvo
