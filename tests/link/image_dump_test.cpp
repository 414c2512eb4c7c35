/*
 * Checks the text dump of what a setup would program, for keyboard types that take a byte image, a
 * word image or single key frames, and for setups that cannot be programmed. Each test dumps a
 * setup, splits the text into lines and compares the heading, chosen data lines and the outcome
 * flags. A type passed to the dump overrides the one stored in the setup.
 */
#include "link/image_dump.h"

#include <gtest/gtest.h>

#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;
using test::newSetupOfType;

// Returns the lines without their line ends. Text left after the last line end would be missing
// from the result, so the check at the end fails in that case.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    EXPECT_EQ(start, text.size()) << "every line ends with a line end";
    return out;
}

TEST(ImageDump, FullImageAsBytes) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = def("[F1]12");
    const ImageDump d = dumpMemoryImage(s);
    EXPECT_FALSE(d.overflow);
    const auto l = lines(d.text);
    // A heading, 213 / 16 rounded up to 14 data lines, and the closing line. The macro block
    // starts at 204, the twelfth byte of the line for 0C1h.
    ASSERT_EQ(l.size(), 1u + 14u + 1u);  // 213 bytes, 16 a line
    EXPECT_EQ(l[0], "Keyboard type 2 (ORVEK-E/Preh): 2048-byte image, P = 213 (0D5h)");
    EXPECT_EQ(l[1], "001: 00 00 00 00 00 00 4C 82 00 00 00 00 00 00 00 8A");
    EXPECT_EQ(l[13], "0C1: FF FF FF FF FF FF FF FF FF FF FF 80 00 00 05 00");
    EXPECT_EQ(l[14], "0D1: 16 00 1E 02 00");
    EXPECT_EQ(l[15], "end: 7FF FF");
}

TEST(ImageDump, ReducedImageAsWordsAndTypeOverride) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = def("[F1]12");
    // The override also reaches the option flags: word 8 reads 0086 for type 1, where the setup's
    // own type 2 gives 8A.
    const auto l = lines(dumpMemoryImage(s, KeyboardType::reducedMacros).text);
    EXPECT_EQ(l[0], "Keyboard type 1 (Reduced Macros): 256-word image, P = 107 (06Bh)");
    EXPECT_EQ(l[1], "001: 0000 0000 0000 6702 0000 0000 0000 0086");
    EXPECT_EQ(l[14], "069: 1600 1E02 0000");
    EXPECT_EQ(l.back(), "end: FF FF FF");
    EXPECT_EQ(s.options.keyboardType, KeyboardType::preh);  // the setup is left as it was
}

TEST(ImageDump, FramesOfTypeZeroAndTheOtherOutcomes) {
    KeyboardSetup s = newSetupOfType(KeyboardType::noMacros);
    s.key(1).lower() = def("a");
    auto l = lines(dumpMemoryImage(s).text);
    // One heading and one line for each of the 89 frames.
    ASSERT_EQ(l.size(), 90u);
    EXPECT_EQ(l[0], "Keyboard type 0 (No Macros): 89 key frames");
    EXPECT_EQ(l[1], "KEY 04 1C 00");
    EXPECT_EQ(l[85], "KEY 95 01 00");
    EXPECT_EQ(l[89], "KEY FF FF FF");

    // Two keystrokes on one key are a macro, which this type cannot hold, so the dump is refused
    // and ends with the message.
    s.key(2).lower() = def("ab");
    const ImageDump refused = dumpMemoryImage(s);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(lines(refused.text).back(), " Layout contains MACROS !!");

    EXPECT_EQ(dumpMemoryImage(s, KeyboardType::reserved).text,
              "Keyboard type 3 (Reserved): nothing is programmed\n");

    KeyboardSetup big = newSetupOfType(KeyboardType::cherry);
    for (int n = 1; n <= kKeyCount; ++n)
        big.key(n).lower() = def("abcdefghijklmnopqrstuvwxyz1234");
    // On overflow the dump is just the heading and the message; no image lines are printed.
    const ImageDump over = dumpMemoryImage(big);
    EXPECT_TRUE(over.overflow);
    l = lines(over.text);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], "Macros exceeded available space.");
    EXPECT_TRUE(dumpMemoryImage(big, KeyboardType::reducedMacros).overflow);
}

TEST(ImageDump, KeypadTypeEmptiesTheKeysOutsideThePad) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = def("ab");  // outside the pad
    // Key 1 would need a macro block, but as it lies outside the pad it is left out and P stays at
    // 204.
    const auto l = lines(dumpMemoryImage(s, KeyboardType::slatePad).text);
    EXPECT_EQ(l[0], "Keyboard type 4 (Slate 4X4 Pad): 2048-byte image, P = 204 (0CCh)");
    // A line has five characters of address and then three for each byte, so the sixteenth byte is
    // at column 5 + 15 * 3 = 50.
    EXPECT_EQ(l[1].substr(5 + 15 * 3, 2), "92");  // address 16: 80h, 4 x 4, key click
}

}  // namespace
}  // namespace talvo
