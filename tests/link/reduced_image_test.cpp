/*
 * Checks how a setup becomes the 256-word image of the reduced-macro keyboard type, which has
 * Lower and Func1 levels but no Func2. Keys are filled in, the image is built and words are read
 * back by address: one word a key, the pad table in words 97 to 102, and macro blocks from 103 on.
 * The last tests check where the macro area ends and what is left unwritten after an overflow.
 */
#include "link/reduced_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/key_matrix.h"
#include "support/image_cells.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::cellsAt;
using test::def;
using test::newSetupOfType;
using Words = std::vector<std::uint16_t>;

TEST(ReducedImage, NewSetupOptionsAndStripeKeys) {
    const ReducedImage im = buildReducedImage(newSetupOfType(KeyboardType::reducedMacros));
    EXPECT_FALSE(im.overflow);
    EXPECT_EQ(im.next, 103);
    // 0x80, type 1 shifted left by two and the key click in bit 1 make 0x86.
    EXPECT_EQ(im.at(8), 0x0086);
    EXPECT_EQ(im.at(16), 0x6405);
    EXPECT_EQ(im.at(64), 0x0005);
    EXPECT_EQ(im.at(32), 0x5500);
    EXPECT_EQ(im.at(56), 0x5A00);
    EXPECT_EQ(im.at(40), 0x0000);
    EXPECT_EQ(cellsAt(im, 97, 6), Words(6, 0xFFFF));
    for (int n = 1; n <= kKeyCount; ++n)
        EXPECT_EQ(im.at(keySlot(n)), 0) << n;
}

// The expected words for one key encoded alone. `block` may include the word at `next`, which lies
// behind the encoded block.
struct KeyCase {
    const char* what;
    std::string lower, func1;
    std::uint8_t repeat;
    std::uint16_t keyWord;
    Words block;  // from W[103]
    int next;
};

// The key's word has the block address in its high byte (103 is 0x67), 0x02 for a macro and 0x01
// for Lower repeat. A block opens with a word of flags and the Func1 address, then takes one word
// a keystroke. For one Lower keystroke and Func1, Lower is at 104, Func1 at 105 (0x69) and its two
// words end at 107.
TEST(ReducedImage, MacroBlocksAtTheStartOfTheMacroArea) {
    // Lower repeat is set in each keystroke word, so 0x0500 becomes 0x0501, except in Delay's word
    // 0x64AB. The word after Delay takes the bit instead, and belongs to the block: 103 + 4 = 107.
    const KeyCase cases[] = {
        {"three keystrokes",
         def("[F1]12"),
         "",
         0,
         0x6702,
         {0x0800, 0x0500, 0x1600, 0x1E02, 0},
         107},
        {"with Lower repeat",
         def("[F1]12"),
         "",
         1,
         0x6703,
         {0x0800, 0x0501, 0x1601, 0x1E03, 1},
         107},
        {"only Func1", "", def("[F2]"), 0, 0x6702, {0x0468, 0x0602, 0}, 105},
        {"Func1 repeats", "", def("[F2]"), 2, 0x6702, {0x0568, 0x0602}, 105},
        {"one Lower keystroke and Func1",
         def("a"),
         def("bc"),
         0,
         0x6702,
         {0x0E69, 0x1C02, 0x3200, 0x2102},
         107},
        {"ends with Delay", def("a[Delay]"), "", 0, 0x6702, {0x0800, 0x1C00, 0x64AB, 0x0000}, 107},
        {"Delay at the end keeps the repeat bit out of its word",
         def("a[Delay]"),
         "",
         1,
         0x6703,
         {0x0800, 0x1C01, 0x64AB, 0x0001},
         107},
    };
    for (const auto& c : cases) {
        KeyboardSetup s = newSetupOfType(KeyboardType::reducedMacros);
        KeyEntry& k = s.key(1);
        k.lower() = c.lower;
        k.level(KeyLevel::func1) = c.func1;
        k.repeatLevels = c.repeat;
        const ReducedImage im = buildReducedImage(s);
        EXPECT_EQ(im.at(keySlot(1)), c.keyWord) << c.what;
        EXPECT_EQ(cellsAt(im, 103, static_cast<int>(c.block.size())), c.block) << c.what;
        EXPECT_EQ(im.next, c.next) << c.what;
    }
}

// Single keystrokes and function keys stay in the key's own word, so the macro area is not touched
// and `next` remains 103.
TEST(ReducedImage, PlainKeys) {
    KeyboardSetup s = newSetupOfType(KeyboardType::reducedMacros);
    s.key(1).lower() = def("a");
    s.key(2).lower() = def("[Delay]");
    s.key(3).lower() = def("[Func2]");
    s.key(4).lower() = "Func1";
    s.key(5).lower() = ">";
    s.key(5).keyCode = std::string("\x12\x34", 2);
    s.key(5).repeatLevels = 1;
    s.key(6).lower() = def("b");
    s.key(6).repeatLevels = 1;
    const ReducedImage im = buildReducedImage(s);
    EXPECT_EQ(im.at(keySlot(1)), 0x1C00);
    EXPECT_EQ(im.at(keySlot(2)), 0x64AB);
    EXPECT_EQ(im.at(keySlot(3)), 0x0000);  // no Func2 level on this type
    EXPECT_EQ(im.at(keySlot(4)), 0xAA80);
    EXPECT_EQ(im.at(keySlot(5)), 0x1234);  // the stored code, unchanged
    EXPECT_EQ(im.at(keySlot(6)), 0x3201);
    EXPECT_EQ(im.next, 103);
}

// Each word holds two entries, the odd one in the high byte: entries 1 and 2 share word 97,
// entries 11 and 12 word 102. 0x80 marks a key of the number pad. If key 6 counted, it would
// replace key 4 in entry 11.
TEST(ReducedImage, PadTableLaterKeyWins) {
    KeyboardSetup s = newSetupOfType(KeyboardType::reducedMacros);
    s.key(1).lower() = def("1");
    s.key(2).lower() = def("1");                      // entry 2: the later key
    s.key(3).lower() = def("[Pad 0]");                // entry 1, keypad
    s.key(4).lower() = keyToken("Pad \x11\xC4\xD9");  // entry 11, keypad Enter
    s.key(5).lower() = def("[Esc]");                  // entry 12
    s.key(6).lower() = def("[Enter]");                // the word Enter does not count
    const ReducedImage im = buildReducedImage(s);
    const auto m = [](int n) { return matrixNumber(n, false); };
    EXPECT_EQ(im.at(97), (m(3) | 0x80) << 8 | m(2));
    EXPECT_EQ(im.at(102), (m(4) | 0x80) << 8 | m(5));
    EXPECT_EQ(im.at(98), 0xFFFF);
}

TEST(ReducedImage, OverflowStopsAtTheKeyAndNeverWritesOutside) {
    KeyboardSetup s = newSetupOfType(KeyboardType::reducedMacros);
    DefinitionText full = def("abcdefghijklmnopqrstuvwxyz1234");  // 30 tokens, cut to 60 bytes
    // The block sizes below depend on this length: 60 bytes are 30 keystrokes of one word each.
    ASSERT_EQ(full.size(), 60u);
    for (int n = 1; n <= kKeyCount; ++n) {
        s.key(n).lower() = full;
        s.key(n).level(KeyLevel::func1) = full;
    }
    // The opening word and 30 words for each of two levels make 61. Key 3 is still written in
    // full, to 225 + 61 = 286, so the buffer must extend beyond the 256 words.
    const ReducedImage im = buildReducedImage(s);
    // 61 words a key: key 1 at 103, key 2 at 164, key 3 at 225 runs past the end.
    EXPECT_TRUE(im.overflow);
    EXPECT_EQ(im.next, 286);
    // Address 225 is 0xE1: the low seven bits, 0x61, go to the high byte, and bit 7 goes to bit 7
    // of the low byte beside the macro flag.
    EXPECT_EQ(im.at(keySlot(3)), ((225 & 0x7F) << 8) | 0x82);
    EXPECT_EQ(im.at(keySlot(4)), 0);  // nothing encoded after the overflow
    EXPECT_EQ(im.at(32), 0);          // nor the stripe reader's keys
}

TEST(ReducedImage, FitsJustBelowTheLimit) {
    // Each key [a][b]: block of 3 words. 50 keys: 103 + 150 = 253 < 255.
    KeyboardSetup s = newSetupOfType(KeyboardType::reducedMacros);
    // Both stripe reader keys are emptied, so the keys filled in below are the only content of the
    // setup.
    s.msr.separatorKey.clear();
    s.msr.trailerKey.clear();
    for (int n = 1; n <= 50; ++n)
        s.key(n).lower() = def("ab");
    ReducedImage im = buildReducedImage(s);
    EXPECT_FALSE(im.overflow);
    EXPECT_EQ(im.next, 253);
    // One more block takes `next` from 253 to 256, which is over the limit. The image is built
    // anew from the same setup, so nothing carries over from the first build.
    s.key(51).lower() = def("ab");
    im = buildReducedImage(s);
    EXPECT_TRUE(im.overflow);
    EXPECT_EQ(im.next, 256);
}

}  // namespace
}  // namespace talvo
