/*
 * Checks how a keyboard setup becomes the 2048-byte memory image. Most tests fill some keys of a
 * setup, have it encoded and read cells back by address: two-byte key entries from address 1, the
 * pad table at 192 and macro blocks from 204 on, with `next` moving up as blocks are added. The
 * builder takes the setup by reference and can empty levels in it, so some tests look at the setup
 * afterwards as well.
 */
#include "link/full_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/setup_file.h"
#include "link/key_matrix.h"
#include "support/image_cells.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::cellsAt;
using test::def;
using test::newSetupOfType;
using Bytes = std::vector<std::uint8_t>;

// An entry is two bytes wide and starts at an odd address: matrix number 0x03 gives 2 * 3 + 1 = 7,
// so it fills 7 and 8.
Bytes entryOf(const FullImage& im, std::uint8_t matrix) {
    return cellsAt(im, 2 * matrix + 1, 2);
}

// With no macros in the setup, `next` stays at the first address behind the twelve-byte pad table,
// 192 + 12 = 204. Unused pad entries read 0xFF, unused key entries 0.
TEST(FullImage, NewSetupOptionsStripeKeysAndPadTable) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    const FullImage im = buildFullImage(s);
    EXPECT_FALSE(im.overflow);
    EXPECT_EQ(im.next, 204);
    EXPECT_EQ(im.at(16), 0x8A);
    EXPECT_EQ(im.at(31), 5);
    EXPECT_EQ(im.at(32), 5);
    EXPECT_EQ(im.at(127), 0x64);
    EXPECT_EQ(im.at(15), 0);
    EXPECT_EQ(im.at(95), 0);
    EXPECT_EQ(cellsAt(im, 63, 2), (Bytes{0x55, 0x00}));
    EXPECT_EQ(cellsAt(im, 111, 2), (Bytes{0x5A, 0x00}));
    EXPECT_EQ(cellsAt(im, 79, 2), (Bytes{0, 0}));
    EXPECT_EQ(cellsAt(im, 143, 2), (Bytes{0, 0}));
    EXPECT_EQ(cellsAt(im, 192, 12), Bytes(12, 0xFF));
}

// The flags are 0x80, the type shifted left by two, the key click in bit 1 and the low bit of the
// stripe reader's options in bit 0. Type 5 without click and with option 1 gives 0x80 + 0x14 +
// 0x01 = 0x95. In the last row click 7 still sets just bit 1, and option 2 sets nothing.
TEST(FullImage, OptionFlagsPerType) {
    struct Case {
        std::uint16_t type, click, msrOptions;
        std::uint8_t flags;
    };
    const Case cases[] = {{2, 1, 0, 0x8A}, {5, 0, 1, 0x95}, {4, 1, 1, 0x93}, {2, 7, 2, 0x8A}};
    for (const auto& c : cases) {
        KeyboardSetup s = newSetupOfType(keyboardTypeOf(c.type));
        s.options.keyClick = c.click;
        s.msr.options = c.msrOptions;
        // Cut to its low byte on the way to address 15: 0x10F arrives as 0x0F.
        s.msr.tracks = 0x10F;
        EXPECT_EQ(buildFullImage(s).at(16), c.flags) << c.type;
        EXPECT_EQ(buildFullImage(s).at(15), 0x0F);
    }
}

// What one key should leave in the image. `block` may reach past the encoded block to show that
// the cells behind it are still zero: the first row's eleven bytes run to 214, while `next` is
// 213.
struct BlockCase {
    const char* what;
    std::string lower, func1, func2;
    std::uint8_t repeat;
    Bytes entry;
    Bytes block;  // from address 204
    int next;
};

// A block starts with three bytes: level flags, then the low address bytes of Func1 and Func2,
// zero for an absent level. Two bytes a keystroke follow, and 0x02 in the second one marks the
// last keystroke of a level. With all three levels, Lower starts at 207 and takes 6 bytes, so
// Func1 is at 213 (0xD5); its 2 bytes put Func2 at 215 (0xD7), whose 4 bytes end the block at 219.
TEST(FullImage, MacroBlocks) {
    // In the row with one Lower keystroke the two 0xD1 bytes are unrelated: the first is the
    // flags, the second the address of Func1, 204 + 3 + 2 = 209. Delay keeps its pair 0x64 0xAB
    // without the last-keystroke mark, and a zero pair inside the block follows it, so `next` is
    // 204 + 3 + 6 = 213.
    const BlockCase cases[] = {
        {"[F1]12",
         def("[F1]12"),
         "",
         "",
         0,
         {0x4C, 0x82},
         {0x80, 0, 0, 0x05, 0x00, 0x16, 0x00, 0x1E, 0x02, 0, 0},
         213},
        {"all three levels",
         def("[F1]12"),
         def("a"),
         def("bc"),
         0,
         {0x4C, 0x82},
         {0xF0, 0xD5, 0xD7, 0x05, 0x00, 0x16, 0x00, 0x1E, 0x02, 0x1C, 0x02, 0x32, 0x00, 0x21, 0x02},
         219},
        {"repeat bits",
         def("ab"),
         def("c"),
         def("d"),
         7,
         {0x4C, 0x83},
         {0xFE, 0xD3, 0xD5, 0x1C, 0x00, 0x32, 0x02, 0x21, 0x02, 0x23, 0x02},
         215},
        {"one Lower keystroke",
         def("a"),
         def("b"),
         "",
         0,
         {0x4C, 0x82},
         {0xD1, 0xD1, 0x00, 0x1C, 0x02, 0x32, 0x02},
         211},
        {"Delay keeps its terminator",
         def("a[Delay]"),
         "",
         "",
         0,
         {0x4C, 0x82},
         {0x80, 0, 0, 0x1C, 0x00, 0x64, 0xAB, 0x00, 0x00},
         213},
        {"only Func2", "", "", def("x"), 0, {0x4C, 0x82}, {0x20, 0, 0xCF, 0x22, 0x02}, 209},
        {"macro flag of a token cleared",
         def("a[RCtrl]"),
         "",
         "",
         0,
         {0x4C, 0x82},
         {0x80, 0, 0, 0x1C, 0x00, 0x14, 0x22},
         211},
    };
    for (const auto& c : cases) {
        KeyboardSetup s = newSetupOfType(KeyboardType::preh);
        KeyEntry& k = s.key(1);
        k.lower() = c.lower;
        k.level(KeyLevel::func1) = c.func1;
        k.level(KeyLevel::func2) = c.func2;
        // Repeat shows in the entry, where Lower's bit turns 0x82 into 0x83, and in the block's
        // first byte, where 7 turns 0xF0 into 0xFE. The keystroke bytes do not change.
        k.repeatLevels = c.repeat;
        const FullImage im = buildFullImage(s);
        EXPECT_EQ(entryOf(im, matrixNumber(1, false)), c.entry) << c.what;
        EXPECT_EQ(cellsAt(im, 204, static_cast<int>(c.block.size())), c.block) << c.what;
        EXPECT_EQ(im.next, c.next) << c.what;
    }
}

// The entry's first byte holds the low seven address bits, which would be zero for a low byte of
// 0x00 or 0x80, so the block moves up by one. The second byte holds address bit 7 in place, bits 8
// to 10 in bits 4 to 6, and 0x02 for a macro: 0x1A3 gives 0x23 and 0x80 + 0x10 + 0x02 = 0x92.
TEST(FullImage, BlockAddressesSkipLowBytesZeroAndEighty) {
    struct Case {
        int p;
        int block;
        Bytes entry;
    };
    const Case cases[] = {
        {0x100, 0x101, {0x01, 0x12}},
        {0x180, 0x181, {0x01, 0x92}},
        {0x1A3, 0x1A3, {0x23, 0x92}},
        {0x7FF - 3, 0x7FC, {0x7C, 0xF2}},
    };
    const TokenCoder coder(newSetupOfType(KeyboardType::preh));
    for (const auto& c : cases) {
        FullImage im;
        im.next = c.p;
        (void)encodeFullKey(im, coder, 0x03, def("ab"), "", "", "", 0);  // P tells the rest
        EXPECT_EQ(entryOf(im, 0x03), c.entry) << c.p;
        EXPECT_EQ(im.at(c.block), 0x80) << c.p;
        // Three bytes at the start and two keystrokes of two bytes make 7. The last row ends at
        // 0x803, beyond the image, and `next` reports that address without being clamped.
        EXPECT_EQ(im.next, c.block + 7) << c.p;
    }
}

// A single keystroke sits in the entry itself and needs no block, which is why `next` is still 204
// at the end. Lower's repeat bit is added to the second byte, also for a function key: 0x80
// becomes 0x81 for key 4.
TEST(FullImage, PlainKeysAndFunctionKeys) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = def("a");
    s.key(1).repeatLevels = 1;
    s.key(2).lower() = "Func1";
    s.key(3).lower() = "Func2";
    s.key(4).lower() = "Func1Tgl";
    s.key(4).repeatLevels = 1;
    s.key(5).lower() = def("[Delay]");
    // For this text the entry comes from the stored key code, both bytes as they stand.
    s.key(6).lower() = ">";
    s.key(6).keyCode = std::string("\x77\x01", 2);
    const FullImage im = buildFullImage(s);
    const auto entry = [&](int n) { return entryOf(im, matrixNumber(n, false)); };
    EXPECT_EQ(entry(1), (Bytes{0x1C, 0x01}));
    EXPECT_EQ(entry(2), (Bytes{0xAA, 0x80}));
    EXPECT_EQ(entry(3), (Bytes{0xBB, 0x80}));
    EXPECT_EQ(entry(4), (Bytes{0xDD, 0x81}));
    EXPECT_EQ(entry(5), (Bytes{0x64, 0xAB}));
    EXPECT_EQ(entry(6), (Bytes{0x77, 0x01}));
    EXPECT_EQ(im.next, 204);
}

// One Func1Tgl key is enough to make the builder empty Func1 and Func2 of keys whose Lower level
// is a lone Shft or RAlt. The change is made in the caller's setup, and key 2 is then encoded as a
// plain key instead of a block.
TEST(FullImage, ToggleKeyRuleChangesTheSetup) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = "Func1Tgl";
    s.key(2).lower() = def("[Shft]");
    s.key(2).level(KeyLevel::func1) = def("x");
    s.key(2).level(KeyLevel::func2) = def("y");
    s.key(3).lower() = def("[RAlt]");
    s.key(3).level(KeyLevel::func1) = def("x");
    s.key(4).lower() = def("[Shft]a");  // not a lone modifier
    s.key(4).level(KeyLevel::func1) = def("x");
    const FullImage im = buildFullImage(s);
    EXPECT_TRUE(s.key(2).level(KeyLevel::func1).empty());
    EXPECT_TRUE(s.key(2).level(KeyLevel::func2).empty());
    EXPECT_TRUE(s.key(3).level(KeyLevel::func1).empty());
    EXPECT_FALSE(s.key(4).level(KeyLevel::func1).empty());
    EXPECT_EQ(entryOf(im, matrixNumber(2, false)), (Bytes{0x12, 0x00}));

    // The same Shft key in a setup with no toggle key keeps its Func1 text.
    KeyboardSetup without = newSetupOfType(KeyboardType::preh);
    without.key(2).lower() = def("[Shft]");
    without.key(2).level(KeyLevel::func1) = def("x");
    buildFullImage(without);
    EXPECT_FALSE(without.key(2).level(KeyLevel::func1).empty());
}

// Each table byte holds the matrix number of the key that types its character, with a digit's
// value as the index. Keys 1 and 5 both type 7, so index 7 ends up with key 5.
TEST(FullImage, PadTable) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    s.key(1).lower() = def("[Pad 7]");
    s.key(2).lower() = def("0");
    s.key(3).lower() = keyToken("\x11\xC4\xD9");
    s.key(4).lower() = def("[Esc]");
    s.key(5).lower() = def("7");  // a later key overwrites entry 8
    const FullImage im = buildFullImage(s);
    const auto m = [](int n) { return matrixNumber(n, false); };
    Bytes pad(12, 0xFF);
    pad[0] = m(2);
    pad[7] = m(5);
    pad[10] = m(3);
    pad[11] = m(4);
    EXPECT_EQ(cellsAt(im, 192, 12), pad);
}

TEST(FullImage, KeypadSharesMatrixNumbers) {
    KeyboardSetup s = newSetupOfType(KeyboardType::slatePad);
    s.key(keyNumber(2, 5)).lower() = def("[Pad 7]");
    s.key(keyNumber(3, 6)).lower() = def("ab");
    const FullImage im = buildFullImage(s);
    EXPECT_EQ(entryOf(im, 0x06), (Bytes{0x6C, 0x00}));
    EXPECT_EQ(entryOf(im, 0x0D), (Bytes{0x4C, 0x82}));
    EXPECT_EQ(entryOf(im, 0x55), (Bytes{0, 0}));  // the 67 keys outside the pad
    EXPECT_EQ(entryOf(im, 0x5E), (Bytes{0, 0}));  // key 84
    // A number-pad token adds 0x80 to the matrix number: key 0x06 is stored as 0x86.
    EXPECT_EQ(im.at(192 + 7), 0x86);
    EXPECT_EQ(im.at(16), 0x92);
}

TEST(FullImage, AKeypadGetsItsOtherKeysAsTheSavedSetupHoldsThem) {
    // A full keyboard's setup with macros everywhere, then made a keypad in Keyboard Configure.
    KeyboardSetup s = newSetupOfType(KeyboardType::cherry);
    for (KeyEntry& k : s.grid) {
        k.lower() = def("ab");
        k.level(KeyLevel::func1) = def("x");
        k.repeatLevels = 7;
    }
    s.key(1).lower() = "Func1Tgl";  // a toggle key the keypad does not have
    // If the toggle key outside the pad counted, this key would lose its Func1 text and need no
    // block. The 7 bytes expected for it below, 3 + 2 + 2, show that it is ignored.
    s.keyAt(2, 5).lower() = def("[Shft]");
    s.options.keyboardType = KeyboardType::slatePad;
    s.keypadMode = true;
    // Copied before the first build, because the builder could change `s` through its reference.
    const KeyboardSetup before = s;

    const FullImage fromMemory = buildFullImage(s);
    KeyboardSetup saved;
    saved.newSetup();
    // Sends the setup through its file form and back, so that whatever saving drops is also
    // missing from the second image.
    decodeSetupFile(saved, SetupGeneration::third, encodeSetupFile(s));
    saved.applyKeypadRule();
    const FullImage fromFile = buildFullImage(saved);
    EXPECT_EQ(fromMemory.next, fromFile.next);
    EXPECT_EQ(fromMemory.cells, fromFile.cells);
    // From 204 the Shft key's block of 7 bytes and 15 of 9, one byte skipped at 256; the other
    // keys are plain and empty.
    EXPECT_EQ(fromMemory.next, 204 + 7 + 15 * 9 + 1);
    EXPECT_EQ(entryOf(fromMemory, 0x55), (Bytes{0, 0}));
    EXPECT_EQ(entryOf(fromMemory, 0x5E), (Bytes{0, 0}));

    // Memory keeps what the keypad does not show.
    for (int n = 1; n <= kKeyCount; ++n) {
        EXPECT_EQ(s.key(n).keyCode, before.key(n).keyCode) << n;
        EXPECT_EQ(s.key(n).definition, before.key(n).definition) << n;
        EXPECT_EQ(s.key(n).repeatLevels, before.key(n).repeatLevels) << n;
    }
}

// Thirty keystrokes of two bytes on three levels, plus the three bytes at the start, make 183. Key
// 11 is still written in full, up to 2034 + 183 = 2217, so the cell buffer has to be larger than
// the image. Encoding stops after that key, and the entries of later keys stay zero.
TEST(FullImage, OverflowAtTheLastAddressNeverWritesOutside) {
    KeyboardSetup s = newSetupOfType(KeyboardType::preh);
    const DefinitionText full = def("abcdefghijklmnopqrstuvwxyz1234");
    for (int n = 1; n <= kKeyCount; ++n) {
        for (auto& d : s.key(n).definition)
            d = full;
        s.key(n).repeatLevels = 7;
    }
    const FullImage im = buildFullImage(s);
    // 183 bytes a key from 204 on: key 11 starts at 2034 and ends past 2048.
    EXPECT_TRUE(im.overflow);
    EXPECT_GE(im.next, kFullBytes);
    EXPECT_LE(im.next, static_cast<int>(im.cells.size()));
    EXPECT_EQ(entryOf(im, matrixNumber(12, false)), (Bytes{0, 0}));
    EXPECT_EQ(cellsAt(im, 63, 2), (Bytes{0, 0}));  // stripe reader's keys not encoded

    // The worst key added at the last free address stays inside the buffer.
    FullImage edge;
    edge.next = kFullBytes - 1;
    // From 2047 the 183 bytes run to 2230, which the buffer must still hold. The return value true
    // means overflow.
    EXPECT_TRUE(encodeFullKey(edge, TokenCoder(s), 0x03, full, full, full, "", 7));
    EXPECT_LE(edge.next, static_cast<int>(edge.cells.size()));
}

}  // namespace
}  // namespace talvo
