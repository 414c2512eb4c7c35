// Reading text files the DOS way: lines end with CR LF, LF or CR, Ctrl-Z ends the text, a line
// keeps at most 255 characters. Bytes are CP437, or UTF-8 when the text is valid UTF-8 with
// bytes above 7Fh; a UTF-8 byte-order mark at the start is skipped. Files are read line by
// line, so memory stays bounded whatever their size.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

class FileSystem;
class InputFile;

inline constexpr std::size_t kMaxTextLine = 255;

enum class TextEncoding { cp437, utf8 };

// Judges a text's encoding from its bytes, fed in chunks of any size.
class TextEncodingProbe {
  public:
    void feed(std::string_view bytes);
    // The encoding of everything fed so far, taken as the whole text.
    TextEncoding result() const;

  private:
    bool started_ = false;  // past the first bytes (and a byte-order mark there)
    std::string head_;      // the first bytes, until a byte-order mark can be told
    bool ended_ = false;    // Ctrl-Z seen
    bool high_ = false;
    bool valid_ = true;
    std::string carry_;  // an incomplete UTF-8 sequence at the end of the last chunk
    void scan(std::string_view bytes);
};

// Splits text into lines, fed in chunks of any size; each line is decoded to CP437 and cut to
// `maxLine` characters, the rest of a longer line skipped.
class TextLineSplitter {
  public:
    explicit TextLineSplitter(TextEncoding encoding, std::size_t maxLine = kMaxTextLine);
    // Feeds bytes; completed lines are queued. False once the text has ended (Ctrl-Z).
    bool feed(std::string_view bytes);
    // The end of the input: a last line without a line end is queued.
    void finish();
    // The next queued line, if any.
    std::optional<std::string> take();

  private:
    void endLine();
    TextEncoding encoding_;
    std::size_t maxLine_;
    std::string head_;  // the first bytes, until a byte-order mark can be told
    bool started_ = false;
    bool ended_ = false;
    bool pending_ = false;   // characters since the last line end
    bool afterCr_ = false;   // the last byte was CR (a following LF belongs to it)
    std::string line_;       // the bytes kept of the current line
    std::size_t chars_ = 0;  // characters kept of it
    bool keeping_ = true;    // UTF-8: the bytes of the current character are kept
    std::deque<std::string> lines_;
    void scan(std::string_view bytes);
};

// The lines of a text file, read one at a time.
class TextLineReader {
  public:
    // Opens a file and judges its encoding; nullptr when it cannot be opened.
    static std::unique_ptr<TextLineReader> open(FileSystem& fs, std::string_view name);
    ~TextLineReader();
    // The next line, or nullopt at the end of the text.
    std::optional<std::string> next();

  private:
    TextLineReader(std::unique_ptr<InputFile> file, TextEncoding encoding);
    std::unique_ptr<InputFile> file_;
    TextLineSplitter splitter_;
    std::string buf_;  // one chunk of the file
    bool done_ = false;
};

// Splits a whole text, already CP437, into lines of at most `maxLine` characters.
std::vector<std::string> splitTextLines(std::string_view text, std::size_t maxLine = kMaxTextLine);

// The first line only, reading no more of the file than that line needs.
[[nodiscard]] std::optional<std::string> readFirstLine(FileSystem& fs, std::string_view name);

}  // namespace talvo
