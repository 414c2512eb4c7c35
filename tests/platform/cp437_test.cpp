/*
 * Converts between code page 437 and UTF-8 in both directions, including what becomes of
 * characters the code page lacks and of bytes that are not valid UTF-8.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(Cp437, GlyphsAndRoundTrip) {
    EXPECT_EQ(cp437::toUtf8("\x10\x11\x18\x19\xF9\x7F"), "►◄↑↓∙⌂");
    EXPECT_EQ(cp437::toUtf8("\xDA\xC4\xBF\xB3\xDB\xB0"), "┌─┐│█░");
    // Byte 0 turns into a space, which would come back as 0x20, so the round trip below starts at
    // 1.
    EXPECT_EQ(cp437::toUtf8(std::string(1, '\0')), " ");
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(one)), one) << b;
    }
}

TEST(Cp437, DecodingUtf8) {
    EXPECT_EQ(cp437::fromUtf8("çé"), "\x87\x82");
    // The literal is split because the b would otherwise be read as another hex digit of \xFE.
    EXPECT_EQ(cp437::fromUtf8("a日b"),
              "a\xFE"
              "b");                                              // replaced
    EXPECT_EQ(cp437::fromUtf8("a日b", std::nullopt), "ab");      // dropped
    EXPECT_EQ(cp437::fromUtf8("\xC3"), "\xC3");                  // broken UTF-8 kept as bytes
    EXPECT_EQ(cp437::fromUtf8("\xE0\x80\x80"), "\xE0\x80\x80");  // overlong form
    EXPECT_EQ(cp437::fromUtf8("◄─┘"), "\x11\xC4\xD9");           // the Enter glyph
}

TEST(Cp437, TextFilesAreUtf8OnlyWhenValidWithHighBytes) {
    EXPECT_EQ(cp437::decodeTextFile("plain"), "plain");
    EXPECT_EQ(cp437::decodeTextFile("\xC3\xA9"), "\x82");
    EXPECT_EQ(cp437::decodeTextFile("\x82\x41"), "\x82\x41");
    EXPECT_TRUE(cp437::isValidUtf8("日本"));
    EXPECT_FALSE(cp437::isValidUtf8("\xED\xA0\x80"));  // a surrogate
}

}  // namespace
}  // namespace talvo
