/*
 * Checks how frames for the keyboard are put into bytes: key frames as text, and memory frames as
 * four serial bytes or as five keyboard-interface values with their echo. Each table row goes
 * straight through the conversion functions, with no link or clock.
 */
#include "link/frames.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct KeyFrameCase {
    std::uint8_t a, b, c;
    const char* bytes;
};

TEST(Frames, KeyFrameDigitsRunFromZeroToQuestionMark) {
    const KeyFrameCase cases[] = {
        {0x96, 0x1C, 0x00, "*961<00"}, {0xFF, 0xFF, 0xFF, "*??????"}, {0x04, 0x1C, 0x00, "*041<00"},
        {0x00, 0x00, 0x00, "*000000"}, {0xAB, 0xCD, 0xEF, "*:;<=>?"}, {0x5F, 0x0A, 0xAB, "*5?0::;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFrameBytes(c.a, c.b, c.c), c.bytes) << c.bytes;
}

struct MemoryFrameCase {
    std::uint16_t address;
    std::uint8_t data;
    // Built with an explicit length, because the zero bytes in a frame would end a plain literal.
    std::string serial;
    std::array<std::uint8_t, 5> values;
    const char* echo;
};

// Address 0x1A3 with data 0x5A shows both layouts. Serially it is 0x40, the low address byte, the
// upper address bits shifted left by one (1 becomes 2) and the data. On the keyboard interface it
// is nibbles: data 5 and 10, then address 10, 3 and 1.
TEST(Frames, MemoryFramesOnBothLinks) {
    const MemoryFrameCase cases[] = {
        {2047, 0xFF, std::string("\x40\xFF\x0E\xFF", 4), {15, 15, 15, 15, 7}, "ffff7"},
        {204, 0x80, std::string("\x40\xCC\x00\x80", 4), {8, 0, 12, 12, 0}, "80cc0"},
        {1, 0x00, std::string("\x40\x01\x00\x00", 4), {0, 0, 0, 1, 0}, "00010"},
        {0x1A3, 0x5A, std::string("\x40\xA3\x02\x5A", 4), {5, 10, 10, 3, 1}, "5aa31"},
        {0x700, 0x01, std::string("\x40\x00\x0E\x01", 4), {0, 1, 0, 0, 7}, "01007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serialMemoryFrameBytes(c.address, c.data), c.serial) << c.address;
        const auto values = keyboardFrameValues(c.address, c.data);
        EXPECT_EQ(values, c.values) << c.address;
        EXPECT_EQ(expectedEcho(values), c.echo) << c.address;
    }
}

}  // namespace
}  // namespace talvo
