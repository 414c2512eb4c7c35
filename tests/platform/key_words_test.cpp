// One key-word table for every source: the same key gives the same BIOS word whether it
// comes as legacy terminal bytes, as a kitty keyboard report or from an input-event device.
#include "platform/key_words.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/evdev_keyboard.h"
#include "platform/input_decoder.h"
#include "platform/key_codes.h"
#include "support/decoded_keys.h"

namespace talvo {
namespace {

// The keystroke words some bytes decode to, with the kitty protocol on or off.
std::vector<std::uint16_t> decode(std::string_view bytes, bool kitty) {
    // A new decoder for each call, so no lock state or half-read escape sequence from one row can
    // reach the next.
    InputDecoder d;
    d.setKittyMode(kitty);
    // In the kitty protocol 129 is 1 plus the Num Lock bit (128), and ":3" marks a release, so the
    // decoder sees a whole press and release. This has to come before the row's bytes, so that its
    // state agrees with the 129 in the keypad digit rows.
    if (kitty) d.feed("\x1b[57360;129u\x1b[57360;129:3u", 0);  // Num Lock on, as the tables say
    return test::decodedKeys(d, bytes);
}

struct SourceCase {
    const char* key;
    const char* legacy;   // what xterm (or rxvt, the Linux console) sends; null: nothing
    const char* kitty;    // what a terminal with the kitty protocol on sends
    std::uint16_t evdev;  // the Linux key code
    // Goes to the evdev lookup alone; the byte strings carry their modifiers inside them.
    std::uint8_t mods;
    // Scan code in the high byte, character in the low one: 0x1E61 is key 0x1E with 'a' (0x61).
    std::uint16_t word;
};

// The modifier parameter is 1 plus a mask of Shift 1, Alt 2 and Ctrl 4, so ";5" is Ctrl and ";3"
// is Alt. Kitty reports name the unshifted key: Shift-A is 97 with ";2", not 65. The Alt-1 and
// Alt-0 literals are split because a hex escape takes every hex digit after it, and "\x1b1" would
// be one escape.
constexpr SourceCase kSourceCases[] = {
    {"F5", "\x1b[15~", "\x1b[15~", KEY_F5, 0, kbF5},
    {"F10", "\x1b[21~", "\x1b[21~", KEY_F10, 0, kbF10},
    {"F12", "\x1b[24~", "\x1b[24~", KEY_F12, 0, kbF12},
    {"Home", "\x1b[H", "\x1b[H", KEY_HOME, 0, kbHome},
    {"Del", "\x1b[3~", "\x1b[3~", KEY_DELETE, 0, kbDel},
    {"Ctrl-Right", "\x1b[1;5C", "\x1b[1;5C", KEY_RIGHT, kModCtrl, kbCtrlRight},
    {"Ctrl-Up", "\x1b[1;5A", "\x1b[1;5A", KEY_UP, kModCtrl, kbCtrlUp},
    {"Alt-Left", "\x1b[1;3D", "\x1b[1;3D", KEY_LEFT, kModAlt, kbAltLeft},
    {"Shift-F1", "\x1b[1;2P", "\x1b[1;2P", KEY_F1, kModShift, kbShiftF1},
    {"Ctrl-F1", "\x1b[1;5P", "\x1b[1;5P", KEY_F1, kModCtrl, kbCtrlF1},
    {"Alt-F3", "\x1b[13;3~", "\x1b[13;3~", KEY_F3, kModAlt, kbAltF3},
    {"Shift-F12", "\x1b[24;2~", "\x1b[24;2~", KEY_F12, kModShift, kbShiftF12},
    {"Esc", "\x1b", "\x1b[27u", KEY_ESC, 0, kbEsc},
    {"Enter", "\r", "\x1b[13u", KEY_ENTER, 0, kbEnter},
    {"Ctrl-Enter", "\n", "\x1b[13;5u", KEY_ENTER, kModCtrl, kbCtrlEnter},
    {"Backspace", "\x7f", "\x1b[127u", KEY_BACKSPACE, 0, kbBack},
    {"Shift-Tab", "\x1b[Z", "\x1b[9;2u", KEY_TAB, kModShift, kbShiftTab},
    {"a", "a", "\x1b[97u", KEY_A, 0, 0x1E61},
    {"Shift-A", "A", "\x1b[97;2u", KEY_A, kModShift, 0x1E41},
    {"Shift-1", "!", "\x1b[49;2u", KEY_1, kModShift, 0x0221},
    {"Ctrl-A", "\x01", "\x1b[97;5u", KEY_A, kModCtrl, kbCtrlA},
    {"Alt-X", "\x1bx", "\x1b[120;3u", KEY_X, kModAlt, kbAltX},
    {"Alt-1",
     "\x1b"
     "1",
     "\x1b[49;3u", KEY_1, kModAlt, kbAlt1},
    {"Alt-0",
     "\x1b"
     "0",
     "\x1b[48;3u", KEY_0, kModAlt, kbAlt0},
    {"Space", " ", "\x1b[32u", KEY_SPACE, 0, kbSpace},
    {"keypad Enter", "\x1bOM", "\x1b[57414u", KEY_KPENTER, 0, kbPadEnter},
    {"keypad /", "\x1bOo", "\x1b[57410u", KEY_KPSLASH, 0, kbPadSlash},
    {"keypad *", "\x1bOj", "\x1b[57411u", KEY_KPASTERISK, 0, kbPadStar},
    {"keypad -", "\x1bOm", "\x1b[57412u", KEY_KPMINUS, 0, kbPadMinus},
    {"keypad +", "\x1bOk", "\x1b[57413u", KEY_KPPLUS, 0, kbPadPlus},
    {"keypad 7", "\x1bOw", "\x1b[57406;129u", KEY_KP7, 0, kbPad7},
    {"keypad 0", "\x1bOp", "\x1b[57399;129u", KEY_KP0, 0, kbPad0},
    {"keypad .", "\x1bOn", "\x1b[57409;129u", KEY_KPDOT, 0, kbPadDot},
    {"Ctrl-keypad Enter", nullptr, "\x1b[57414;5u", KEY_KPENTER, kModCtrl, kbCtrlPadEnter},
    {"Alt-keypad Enter", nullptr, "\x1b[57414;3u", KEY_KPENTER, kModAlt, kbAltPadEnter},
};

TEST(KeyWords, EverySourceGivesTheSameWord) {
    for (const SourceCase& c : kSourceCases) {
        // Comparing whole vectors also catches a sequence that gives no word, or a stray second
        // one.
        const std::vector<std::uint16_t> one{c.word};
        // The Ctrl and Alt keypad Enter rows have no legacy bytes, and a null pointer must not
        // become a string_view.
        if (c.legacy) {
            EXPECT_EQ(decode(c.legacy, false), one) << c.key << " (legacy)";
        }
        EXPECT_EQ(decode(c.kitty, true), one) << c.key << " (kitty)";
        // Num Lock is on and Caps Lock off, because the keypad rows expect digits and the plain
        // letter row expects lower case.
        EXPECT_EQ(evdevKeyWord(c.evdev, c.mods, true, false), c.word) << c.key << " (evdev)";
    }
}

// Shift reverses Num Lock on the keypad: with just one of them keypad 7 is a digit, with both or
// neither it is Home. Ctrl goes before either, giving Ctrl-Home even with Num Lock on, and '*' has
// one meaning throughout.
TEST(KeyWords, KeypadFollowsNumLockAndShift) {
    struct Case {
        std::uint16_t evdev;
        std::uint8_t mods;
        bool numLock;
        std::uint16_t word;
    };
    const Case cases[] = {
        {KEY_KP7, 0, false, kbHome},
        {KEY_KP7, 0, true, kbPad7},
        {KEY_KP7, kModShift, true, kbHome},
        {KEY_KP7, kModShift, false, kbPad7},
        {KEY_KP7, kModCtrl, true, kbCtrlHome},
        {KEY_KP5, 0, false, kbCenter},
        {KEY_KP5, 0, true, kbPad5},
        {KEY_KPDOT, 0, false, kbDel},
        {KEY_KP8, 0, false, kbUp},
        {KEY_KPASTERISK, kModShift, false, kbPadStar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evdevKeyWord(c.evdev, c.mods, c.numLock, false), c.word)
            << c.evdev << " mods " << int(c.mods) << " num " << c.numLock;
    // Grey Up and keypad 8 without Num Lock are one word; the console's keypad digits turn
    // into it when Num Lock is off.
    EXPECT_EQ(evdevKeyWord(KEY_UP, 0, true, false), evdevKeyWord(KEY_KP8, 0, false, false));
    // This works on a finished word, not a key, and goes both ways. Since grey Up shares its word
    // with keypad 8, the word alone can't tell which of them was pressed.
    EXPECT_EQ(keypadWordForNumLock(kbPad8, false), kbUp);
    EXPECT_EQ(keypadWordForNumLock(kbUp, true), kbPad8);
    // Words without a digit and cursor pair come back unchanged.
    EXPECT_EQ(keypadWordForNumLock(kbPadMinus, false), kbPadMinus);
    EXPECT_EQ(keypadWordForNumLock(kbEnter, false), kbEnter);
}

TEST(KeyWords, CharactersAndKeysWithoutWords) {
    EXPECT_EQ(evdevKeyWord(KEY_A, 0, false, true), 0x1E41);  // Caps Lock
    // Shift and Caps Lock cancel out on a letter, so the low byte is 'a' (0x61) again.
    EXPECT_EQ(evdevKeyWord(KEY_A, kModShift, false, true), 0x1E61);
    EXPECT_EQ(evdevKeyWord(KEY_1, 0, false, true), 0x0231);  // Caps Lock leaves digits
    EXPECT_EQ(evdevKeyWord(KEY_EQUAL, 0, false, false), 0x0D3D);
    // Ctrl-6 is the control character 0x1E, kept with the scan code of the 6 key, 0x07.
    EXPECT_EQ(evdevKeyWord(KEY_6, kModCtrl, false, false), 0x071E);
    // Modifier and lock keys give an empty result, not a zero word, and so does KEY_MAX, the top
    // of the code range.
    for (int code : {KEY_LEFTSHIFT, KEY_RIGHTCTRL, KEY_LEFTALT, KEY_NUMLOCK, KEY_SCROLLLOCK,
                     KEY_CAPSLOCK, KEY_SYSRQ, KEY_PAUSE, KEY_MAX})
        EXPECT_FALSE(evdevKeyWord(static_cast<std::uint16_t>(code), 0, false, false)) << code;
    EXPECT_FALSE(evdevKeyWord(KEY_1, kModCtrl, false, false));  // Ctrl-1 has no word
    // Here the way is from character to key: '0' (0x30) is found on the US key with scan code
    // 0x0B.
    EXPECT_EQ(charKeyCode('0', 0), 0x0B30);
    EXPECT_EQ(charKeyCode('=', 0), 0x0D3D);
    EXPECT_EQ(charKeyCode(0x82, 0), 0x0082);  // é: no US key
    // With no key to name, the scan code stays 0 and Alt changes nothing.
    EXPECT_EQ(charKeyCode(0x82, kModAlt), 0x0082);
}

TEST(EvdevTypematic, OneDriverCommandPerValue) {
    struct Case {
        std::uint8_t rate, delay;
        // Delay and period in milliseconds, as the driver has them before the write.
        RepeatSetting current;
        // The first flag is set when the delay changes, as from 250 to 500 in the {10, 1} row. The
        // second is set in every row, because a period equal to the current one is made 1 ms
        // shorter so that it still differs.
        RepeatWrite write;
    };
    const Case cases[] = {
        {8, 0, {250, 33}, {false, true, {250, 67}}},
        {8, 0, {250, 67}, {false, true, {250, 66}}},  // the same value again: 1 ms short
        {0, 0, {250, 33}, {false, true, {250, 32}}},
        {10, 1, {250, 67}, {true, true, {500, 83}}},
        {31, 3, {1000, 33}, {false, true, {1000, 500}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repeatWriteFor(c.rate, c.delay, c.current), c.write) << int(c.rate);
    // By the PC typematic formula, rate 15 has low bits 7 and exponent 1: (8 + 7) * 2 / 240 s is
    // 125 ms. Delay 0 is the first step of 250 ms.
    EXPECT_EQ(repeatSettingFor(15, 0), (RepeatSetting{250, 125}));
}

}  // namespace
}  // namespace talvo
