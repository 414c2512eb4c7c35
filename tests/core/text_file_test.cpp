// Text files: line ends, Ctrl-Z, the byte-order mark, the line limit and the encoding rule,
// whatever the chunks the bytes arrive in.
#include "core/text_file.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace talvo {
namespace {

std::vector<std::string> split(std::string_view bytes, std::size_t chunk) {
    TextEncodingProbe probe;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        probe.feed(bytes.substr(at, chunk));
    TextLineSplitter splitter(probe.result());
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        if (!splitter.feed(bytes.substr(at, chunk))) break;
    splitter.finish();
    std::vector<std::string> lines;
    while (auto l = splitter.take())
        lines.push_back(*l);
    return lines;
}

TEST(TextFile, LinesInEveryChunking) {
    using L = std::vector<std::string>;
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::string bytes;
        L lines;
    } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"", {}},
        {"x\x1Ay\n", {"x"}},                     // Ctrl-Z ends the text
        {"\xC3\xA9\x1A\xFF", {"\x82"}},          // what follows Ctrl-Z is not judged
        {"\xC3\xA9t\xC3\xA9\n", {"\x82t\x82"}},  // UTF-8 with bytes above 7Fh
        {"\x82t\xC3", {"\x82t\xC3"}},            // not UTF-8: CP437 bytes
        {mark + "1,1,1,a\n", {"1,1,1,a"}},       // the mark is skipped
        {mark + "\xC3\xA9", {"\x82"}},           //
        {mark + "\x82\x41", {"\x82\x41"}},       // ... before CP437 bytes too
        {"\xEF\xBB", {"\xEF\xBB"}},              // half a mark is text
        {std::string(300, 'a'), {std::string(255, 'a')}},
        {[] {
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "\xC3\xA9";
             return s + "\nb";
         }(),
         {std::string(255, '\x82'), "b"}},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.bytes.size()}) {
            if (chunk == 0) continue;
            EXPECT_EQ(split(c.bytes, chunk), c.lines) << c.bytes << " in chunks of " << chunk;
        }
    }
}

TEST(TextFile, ReaderTakesLinesAcrossItsReadsAndSkipsTheMark) {
    test::TestPlatform tp;
    // A character and a line end on both sides of the reader's 16 KB reads.
    std::string text = "\xEF\xBB\xBF" + std::string(16 * 1024 - 4, '\n') + "\xC3\xA9\r\nz";
    tp.dir.write("T.TXT", text);
    auto reader = TextLineReader::open(tp.files, "t.txt");
    ASSERT_TRUE(reader);
    int count = 0;
    std::vector<std::string> last;
    while (auto line = reader->next()) {
        ++count;
        if (!line->empty()) last.push_back(*line);
    }
    EXPECT_EQ(count, 16 * 1024 - 4 + 2);
    EXPECT_EQ(last, (std::vector<std::string>{"\x82", "z"}));
    EXPECT_FALSE(TextLineReader::open(tp.files, "MISSING.TXT"));
}

}  // namespace
}  // namespace talvo
