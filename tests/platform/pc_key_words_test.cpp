/*
 * Checks three ways to a keystroke word: from a scan code with modifier state, from a single ASCII
 * byte, and from a run of terminal bytes. A word holds a scan code above a character, and input
 * without a word gives an empty optional or adds nothing to the list. The last test turns
 * typematic rate and delay values into driver settings.
 */
#include "platform/pc_key_words.h"

#include <gtest/gtest.h>

#include "platform/evdev_keyboard.h"
#include "platform/terminal_pc_keyboard.h"

namespace talvo {
namespace {

TEST(PcKeyWords, ScanCodesToKeystrokeWords) {
    struct Case {
        std::uint16_t scan;
        KeyModifiers m;
        std::optional<std::uint16_t> word;
    };
    // A const object may be declared bare like this only while KeyModifiers gives its members
    // default values.
    const KeyModifiers none;
    KeyModifiers shift;
    shift.shift = true;
    KeyModifiers num;
    num.numLock = true;
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    KeyModifiers caps;
    caps.capsLock = true;
    // The word's high byte is not always the scan code given: 0x57 becomes 0x8500 and 0x67 becomes
    // 0x4800. The last row has modifier and lock keys and a code far out of range.
    const Case cases[] = {
        {0x37, none, 0x372A},  // keypad '*'
        {0x4E, none, 0x4E2B},  // keypad '+'
        {0x4A, none, 0x4A2D},  // keypad '-'
        {0x0B, none, 0x0B30},       {0x02, shift, 0x0221},      {0x1E, none, 0x1E61},
        {0x1E, shift, 0x1E41},      {0x1E, caps, 0x1E41},       {0x1E, ctrl, 0x1E01},
        {0x0D, none, 0x0D3D},       {0x47, none, 0x4700},       {0x47, num, 0x4737},
        {0x47, shift, 0x4737},      {0x1C, none, 0x1C0D},       {0x01, none, 0x011B},
        {0x3B, none, 0x3B00},       {0x57, none, 0x8500},       {0x67, none, 0x4800},
        {0x2A, none, std::nullopt}, {0x45, none, std::nullopt}, {0x200, none, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyWordForScan(c.scan, c.m), c.word) << std::hex << c.scan;
}

TEST(PcKeyWords, TerminalBytes) {
    EXPECT_EQ(keyWordForAscii('0'), 0x0B30);
    EXPECT_EQ(keyWordForAscii('f'), 0x2166);
    EXPECT_EQ(keyWordForAscii('='), 0x0D3D);
    // A typed '*' is taken as Shift-8 (scan code 0x09), unlike the keypad's 0x372A.
    EXPECT_EQ(keyWordForAscii('*'), 0x092A);
    EXPECT_EQ(keyWordForAscii('\r'), 0x1C0D);
    EXPECT_EQ(keyWordForAscii(0x7F), 0x0E08);
    EXPECT_EQ(keyWordForAscii(0x03), 0x2E03);  // Ctrl-C
    EXPECT_FALSE(keyWordForAscii(0xE9));
    using W = std::vector<std::uint16_t>;
    EXPECT_EQ(decodeTerminalKeys("\x1bOj\x1bOk\x1bOm"), (W{0x372A, 0x4E2B, 0x4A2D}));
    // Six keys' worth of input gives four words at most here: the Ctrl-Right sequence is consumed
    // without a word and the 'b' after it is read intact. An escape byte at the very end is the
    // Esc key.
    EXPECT_EQ(decodeTerminalKeys("a\x1b[A\x1b[1;5Cb\x1b"), (W{0x1E61, 0x4800, 0x3062, 0x011B}));
}

TEST(EvdevTypematic, OneDriverCommandPerValue) {
    struct Case {
        std::uint8_t rate, delay;
        RepeatSetting current;
        RepeatWrite write;
    };
    // Rate 8 means 67 ms; when 67 is already set, 66 is written.
    const Case cases[] = {
        {8, 0, {250, 33}, {false, true, {250, 67}}},
        {8, 0, {250, 67}, {false, true, {250, 66}}},  // the same value again: 1 ms short
        {0, 0, {250, 33}, {false, true, {250, 32}}},
        {10, 1, {250, 67}, {true, true, {500, 83}}},
        {31, 3, {1000, 33}, {false, true, {1000, 500}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repeatWriteFor(c.rate, c.delay, c.current), c.write) << int(c.rate);
    EXPECT_EQ(repeatSettingFor(15, 0), (RepeatSetting{250, 125}));
}

}  // namespace
}  // namespace talvo
