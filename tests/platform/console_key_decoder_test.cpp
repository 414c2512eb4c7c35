/*
 * Turns made-up console key records into input events and checks their 16-bit words, the keypad
 * mark, the press, repeat and release actions and the two bytes of shift flags. The helpers build
 * single records and run a list of them through one decoder. A decoder carries held keys and the
 * insert state from one record to the next, so the table tests take a fresh one for each case,
 * while the tests of sequences keep theirs.
 */
#include "platform/console_key_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

// The enhanced bit parts the grey cursor keys from the keypad, which share virtual key and scan
// code: vk::kUp with 0x48 is the grey Up with the bit and keypad 8 without it.
constexpr std::uint32_t kEnh = kConsoleEnhanced;
constexpr std::uint32_t kNum = kConsoleNumLock;

// The repeat count keeps its default, which gives a single press; a test of repeats sets it
// afterwards.
ConsoleKeyEvent down(std::uint16_t vkey, std::uint16_t scan, char16_t ch = 0,
                     std::uint32_t state = 0) {
    ConsoleKeyEvent e;
    e.keyDown = true;
    e.virtualKey = vkey;
    e.scanCode = scan;
    e.character = ch;
    e.controlKeyState = state;
    return e;
}

// The state is the one after the release: 0 when a lone Alt goes up, but still kConsoleShift when
// the other Shift stays down.
ConsoleKeyEvent up(std::uint16_t vkey, std::uint16_t scan, char16_t ch = 0,
                   std::uint32_t state = 0) {
    ConsoleKeyEvent e = down(vkey, scan, ch, state);
    e.keyDown = false;
    return e;
}

// The key words of the presses and repeats the events give, in order.
std::vector<std::uint16_t> words(ConsoleKeyDecoder& d, const std::vector<ConsoleKeyEvent>& events,
                                 std::vector<InputEvent>* all = nullptr) {
    std::vector<InputEvent> out;
    for (const ConsoleKeyEvent& e : events)
        d.decode(e, out);
    std::vector<std::uint16_t> w;
    // Code 0 marks a key without a word, such as a lone modifier. Releases carry the word of their
    // press, so counting them would list a key twice.
    for (const InputEvent& e : out)
        if (e.key.code != 0 && e.key.action != KeyAction::release) w.push_back(e.key.code);
    // Replaces what the caller's vector held with every event, including the releases and wordless
    // keys left out of the result.
    if (all) *all = out;
    return w;
}

// The keypad mark is checked apart from the word because the word may not tell: the grey Up and
// keypad 8 without Num Lock both give 0x4800.
struct WordCase {
    const char* what;
    ConsoleKeyEvent event;
    std::uint16_t word;
    bool keypad;
};

TEST(ConsoleKeyDecoder, KeysGiveTheEnhancedReadsWords) {
    // A plain key's word has the scan code in the high byte and the character in the low one: 'a'
    // is 0x1E and 0x61, so 0x1E61. Alt-X has no character and gives 0x2D00, and some combinations
    // have a high byte of their own, as 0x54 for Shift-F1 against 0x3B for F1. For characters of
    // other layouts the pressed key's scan code does not count: é has a zero high byte, and @ on
    // AltGr-Q takes 0x03, the scan code of the 2 key, where a US keyboard has it.
    const WordCase cases[] = {
        {"a", down('A', 0x1E, u'a'), 0x1E61, false},
        {"A with Shift", down('A', 0x1E, u'A', kConsoleShift), 0x1E41, false},
        {"Ctrl-A", down('A', 0x1E, 0x01, kConsoleLeftCtrl), 0x1E01, false},
        {"Alt-X", down('X', 0x2D, u'x', kConsoleLeftAlt), 0x2D00, false},
        {"Alt-1", down('1', 0x02, u'1', kConsoleLeftAlt), 0x7800, false},
        {"Ctrl-2", down('2', 0x03, 0, kConsoleRightCtrl), 0x0300, false},
        {"space", down(vk::kSpace, 0x39, u' '), 0x3920, false},
        {"Alt-Space", down(vk::kSpace, 0x39, u' ', kConsoleLeftAlt), kbAltSpace, false},
        {"Enter", down(vk::kReturn, 0x1C, u'\r'), 0x1C0D, false},
        {"Ctrl-Enter", down(vk::kReturn, 0x1C, u'\n', kConsoleLeftCtrl), 0x1C0A, false},
        {"keypad Enter", down(vk::kReturn, 0x1C, u'\r', kEnh), 0xE00D, true},
        {"Esc", down(vk::kEscape, 0x01, 0x1B), 0x011B, false},
        {"Tab", down(vk::kTab, 0x0F, u'\t'), 0x0F09, false},
        {"Shift-Tab", down(vk::kTab, 0x0F, u'\t', kConsoleShift), 0x0F00, false},
        {"Backspace", down(vk::kBack, 0x0E, 0x08), 0x0E08, false},
        {"F1", down(vk::kF1, 0x3B), 0x3B00, false},
        {"Shift-F1", down(vk::kF1, 0x3B, 0, kConsoleShift), 0x5400, false},
        {"Alt-F3", down(vk::kF1 + 2, 0x3D, 0, kConsoleLeftAlt), 0x6A00, false},
        {"F11", down(vk::kF1 + 10, 0x57), 0x8500, false},
        {"F12", down(vk::kF1 + 11, 0x58), 0x8600, false},
        {"grey Up", down(vk::kUp, 0x48, 0, kEnh), 0x4800, false},
        {"Ctrl grey Up", down(vk::kUp, 0x48, 0, kEnh | kConsoleRightCtrl), 0x8D00, false},
        {"grey Del", down(vk::kDelete, 0x53, 0, kEnh), 0x5300, false},
        {"keypad 8 without Num Lock", down(vk::kUp, 0x48), 0x4800, true},
        {"keypad 8 with Num Lock", down(vk::kNumpad0 + 8, 0x48, u'8', kNum), 0x4838, true},
        {"keypad 5 without Num Lock", down(vk::kClear, 0x4C), 0x4C00, true},
        {"keypad . with Num Lock", down(vk::kDecimal, 0x53, u'.', kNum), 0x532E, true},
        {"keypad 4 with Ctrl", down(vk::kNumpad0 + 4, 0x4B, 0, kNum | kConsoleLeftCtrl), 0x7300,
         true},
        {"keypad 9 with Alt", down(vk::kPrior, 0x49, 0, kConsoleLeftAlt), 0x9900, true},
        {"keypad /", down(vk::kDivide, 0x35, u'/', kEnh), 0xE02F, true},
        {"keypad *", down(vk::kMultiply, 0x37, u'*'), 0x372A, true},
        {"keypad -", down(vk::kSubtract, 0x4A, u'-'), 0x4A2D, true},
        {"keypad +", down(vk::kAdd, 0x4E, u'+'), 0x4E2B, true},
        // Characters come by the keyboard's layout; AltGr is not Alt.
        {"e acute", down('2', 0x03, u'\u00E9'), 0x0082, false},
        {"@ with AltGr", down('Q', 0x10, u'@', kConsoleLeftCtrl | kConsoleRightAlt), 0x0340, false},
        {"a key sent without its scan code", down('C', 0, 0x03, kConsoleLeftCtrl), 0x2E03, false},
    };
    for (const WordCase& c : cases) {
        ConsoleKeyDecoder d;
        std::vector<InputEvent> out;
        d.decode(c.event, out);
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].key.code, c.word) << c.what;
        EXPECT_EQ(out[0].key.keypad, c.keypad) << c.what;
        EXPECT_EQ(out[0].key.action, KeyAction::press) << c.what;
    }
}

// These keys give no event at all, unlike a lone modifier, which gives an event with code 0.
TEST(ConsoleKeyDecoder, KeysThatTypeNothingGiveNoWord) {
    const ConsoleKeyEvent nothing[] = {
        down('E', 0x12, 0),                 // a dead key
        down('E', 0x12, u'\u20AC'),         // the euro sign, which code page 437 has not
        down(0xBA, 0x27, 0, kConsoleShift)  // a key of another layout without a character
    };
    for (const ConsoleKeyEvent& e : nothing) {
        ConsoleKeyDecoder d;
        std::vector<InputEvent> out;
        d.decode(e, out);
        EXPECT_TRUE(out.empty()) << e.virtualKey;
    }
    // A character beyond the first plane arrives in two halves and is dropped as a whole.
    ConsoleKeyDecoder d;
    // The halves 0xD83D and 0xDE00 make up U+1F600. The 'a' behind them shows that neither half is
    // left over to spoil the next key.
    EXPECT_TRUE(words(d, {down(0, 0, 0xD83D), down(0, 0, 0xDE00), down('A', 0x1E, u'a')}) ==
                std::vector<std::uint16_t>{0x1E61});
}

// The flags are those after the last event; the states in between are not checked.
struct FlagCase {
    const char* what;
    std::vector<ConsoleKeyEvent> events;
    std::uint8_t flags, flags2;
};

TEST(ConsoleKeyDecoder, ModifierAndLockKeysShowInTheShiftFlags) {
    // The state has one bit for both Shift keys, so the scan code decides: 0x2A is left, 0x36
    // right. A Shift known from the state alone counts as the left one. For Ctrl and Alt the first
    // byte has a bit for either key and the second byte a bit for the left key only, so the right
    // one leaves the second byte at 0. A lock key shows twice: its state in the first byte, and
    // whether it is held down in the second.
    const FlagCase cases[] = {
        {"left Shift", {down(vk::kShift, 0x2A, 0, kConsoleShift)}, kShiftLeft, 0},
        {"right Shift", {down(vk::kShift, 0x36, 0, kConsoleShift)}, kShiftRight, 0},
        {"both Shifts, the left let go",
         {down(vk::kShift, 0x2A, 0, kConsoleShift), down(vk::kShift, 0x36, 0, kConsoleShift),
          up(vk::kShift, 0x2A, 0, kConsoleShift)},
         kShiftRight,
         0},
        {"left Ctrl", {down(vk::kControl, 0x1D, 0, kConsoleLeftCtrl)}, kShiftCtrl, kShift2LeftCtrl},
        {"right Ctrl", {down(vk::kControl, 0x1D, 0, kConsoleRightCtrl | kEnh)}, kShiftCtrl, 0},
        {"left Alt", {down(vk::kMenu, 0x38, 0, kConsoleLeftAlt)}, kShiftAlt, kShift2LeftAlt},
        {"right Alt", {down(vk::kMenu, 0x38, 0, kConsoleRightAlt | kEnh)}, kShiftAlt, 0},
        // The key's own event counts, whether or not the state has caught up with it.
        {"left Ctrl before the state shows it",
         {down(vk::kControl, 0x1D)},
         kShiftCtrl,
         kShift2LeftCtrl},
        {"left Alt let go", {down(vk::kMenu, 0x38, 0, kConsoleLeftAlt), up(vk::kMenu, 0x38)}, 0, 0},
        {"Num Lock held",
         {down(vk::kNumLock, 0x45, 0, kNum | kEnh)},
         kShiftNumLock,
         kShift2NumLockDown},
        {"Num Lock let go",
         {down(vk::kNumLock, 0x45, 0, kNum | kEnh), up(vk::kNumLock, 0x45, 0, kNum | kEnh)},
         kShiftNumLock,
         0},
        {"Scroll Lock held",
         {down(vk::kScroll, 0x46, 0, kConsoleScrollLock)},
         kShiftScrollLock,
         kShift2ScrollLockDown},
        {"Caps Lock on", {down('A', 0x1E, u'A', kConsoleCapsLock)}, kShiftCapsLock, 0},
        {"Shift held since before the program",
         {down('A', 0x1E, u'A', kConsoleShift)},
         kShiftLeft,
         0},
        {"Ins toggles the insert state", {down(vk::kInsert, 0x52, 0, kEnh)}, kShiftInsert, 0},
        {"Ins pressed twice",
         {down(vk::kInsert, 0x52, 0, kEnh), up(vk::kInsert, 0x52, 0, kEnh),
          down(vk::kInsert, 0x52, 0, kEnh)},
         0,
         0},
    };
    for (const FlagCase& c : cases) {
        ConsoleKeyDecoder d;
        // Only the state left in the decoder matters here, so the words are thrown away.
        words(d, c.events);
        EXPECT_EQ(d.shiftFlags(), c.flags) << c.what;
        EXPECT_EQ(d.shiftFlags2(), c.flags2) << c.what;
    }
}

TEST(ConsoleKeyDecoder, ALoneModifierIsAKeyWithoutWordThatCarriesTheFlags) {
    ConsoleKeyDecoder d;
    std::vector<InputEvent> out;
    // The list of words would be empty for these two records, so the test looks at the full
    // events. Each carries the flags after its own change: the release already shows Shift up.
    words(d, {down(vk::kShift, 0x36, 0, kConsoleShift), up(vk::kShift, 0x36)}, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key.code, 0);
    EXPECT_TRUE(out[0].key.modifierKey);
    EXPECT_EQ(out[0].key.action, KeyAction::press);
    EXPECT_EQ(out[0].shiftFlags, kShiftRight);
    EXPECT_EQ(out[1].key.action, KeyAction::release);
    EXPECT_EQ(out[1].shiftFlags, 0);
}

TEST(ConsoleKeyDecoder, RepeatsAndReleasesKeepTheirWord) {
    ConsoleKeyDecoder d;
    ConsoleKeyEvent thrice = down('A', 0x1E, u'a');
    // One record can stand for several strokes: a count of 3 is a press and two repeats. The next
    // down without an up between is a third repeat, and with the release that makes five events.
    thrice.repeatCount = 3;
    std::vector<InputEvent> out;
    words(d, {thrice, down('A', 0x1E, u'a'), up('A', 0x1E, u'a')}, &out);
    ASSERT_EQ(out.size(), 5u);
    const KeyAction expected[] = {KeyAction::press, KeyAction::repeat, KeyAction::repeat,
                                  KeyAction::repeat, KeyAction::release};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].key.code, 0x1E61) << i;
        EXPECT_EQ(out[i].key.action, expected[i]) << i;
    }
}

TEST(ConsoleKeyDecoder, AltWithKeypadDigitsGivesTheirAltWordsNotTheComposedCharacter) {
    // The same decoder takes both sequences: the digits typed in the first must be forgotten by
    // the second, or its character would be dropped too.
    ConsoleKeyDecoder d;
    // Alt, keypad 6 and 5 (Num Lock on), Alt let go with the character the console made: 'A'.
    EXPECT_TRUE(words(d, {down(vk::kMenu, 0x38, 0, kConsoleLeftAlt | kNum),
                          down(vk::kNumpad0 + 6, 0x4D, 0, kConsoleLeftAlt | kNum),
                          up(vk::kNumpad0 + 6, 0x4D, 0, kConsoleLeftAlt | kNum),
                          down(vk::kNumpad0 + 5, 0x4C, 0, kConsoleLeftAlt | kNum),
                          up(vk::kNumpad0 + 5, 0x4C, 0, kConsoleLeftAlt | kNum),
                          up(vk::kMenu, 0x38, u'A', kNum)}) ==
                (std::vector<std::uint16_t>{0x9D00}));  // Alt-keypad 5 has no word
    // A character that comes with Alt's release alone (a paste) is typed.
    EXPECT_TRUE(
        words(d, {down(vk::kMenu, 0x38, 0, kConsoleLeftAlt), up(vk::kMenu, 0x38, u'\u00F1')}) ==
        (std::vector<std::uint16_t>{0x00A4}));  // ñ
}

}  // namespace
}  // namespace talvo
