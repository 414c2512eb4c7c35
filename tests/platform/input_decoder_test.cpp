#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "support/decoded_keys.h"

namespace talvo {
namespace {

using test::decodedKeys;
using test::keyWords;

struct Case {
    const char* bytes;
    std::vector<std::uint16_t> keys;
};

TEST(InputDecoder, LegacySequencesGiveBiosKeyWords) {
    const Case cases[] = {
        {"a", {0x1E61}},
        {"A", {0x1E41}},
        {"1!", {0x0231, 0x0221}},
        {" ", {0x3920}},
        {"\r", {0x1C0D}},
        {"\t", {0x0F09}},
        {"\x7f", {0x0E08}},
        {"\x01", {0x1E01}},  // Ctrl-A
        {"\x1b", {0x011B}},  // lone Esc after the time-out
        {"\x1b"
         "a",
         {0x1E00}},           // Alt-A
        {"\x1bx", {0x2D00}},  // Alt-X
        {"\x1b"
         "5",
         {0x7C00}},  // Alt-5
        {"\x1b[A", {0x4800}},
        {"\x1b[D", {0x4B00}},
        {"\x1b[1;5A", {0x8D00}},               // Ctrl-Up
        {"\x1b[1;3D", {0x9B00}},               // Alt-Left
        {"\x1bOP", {0x3B00}},                  // F1
        {"\x1b[1;2P", {0x5400}},               // Shift-F1
        {"\x1b[1;5P", {0x5E00}},               // Ctrl-F1
        {"\x1b[1;3P", {0x6800}},               // Alt-F1
        {"\x1b[13;3~", {0x6A00}},              // Alt-F3
        {"\x1b[21~", {0x4400}},                // F10
        {"\x1b[24~", {0x8600}},                // F12
        {"\x1b[3~", {0x5300}},                 // Del
        {"\x1b[2~", {0x5200}},                 // Ins
        {"\x1b[1~\x1b[4~", {0x4700, 0x4F00}},  // VT220 Home and End
        {"\x1b[7~\x1b[8~", {0x4700, 0x4F00}},  // rxvt Home and End
        {"\x1b[H\x1b[F", {0x4700, 0x4F00}},
        {"\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},              // Linux console F1, F5
        {"\x1b[Z", {0x0F00}},                              // Shift-Tab
        {"\x1b[2^", {0x9200}},                             // rxvt Ctrl-Ins
        {"\x1bOa", {0x8D00}},                              // rxvt Ctrl-Up
        {"\x1b\x1b[A", {0x9800}},                          // rxvt Alt-Up
        {"\x1b\x1bOP", {0x6800}},                          // Alt-F1
        {"\x1bOM", {0xE00D}},                              // keypad Enter
        {"\x1bOj\x1bOk\x1bOm", {0x372A, 0x4E2B, 0x4A2D}},  // keypad * + -
        {"\x1bOx", {0x4838}},                              // keypad 8
        {"\xc3\xa9", {0x0082}},                            // é as CP437 82h
        {"\xe2\x82\xac", {}},                              // € has no CP437 byte: dropped
        {"\xc3\xa6", {0x0091}},                            // æ typed is æ
        {"\x1b[999999999999999999~x", {0x2D78}},           // noise, then x
    };
    for (const Case& c : cases) {
        InputDecoder d;
        EXPECT_EQ(decodedKeys(d, c.bytes), c.keys)
            << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(InputDecoder, JoinedEscPressesAndAltAsTheEighthBit) {
    const Case cases[] = {
        // Esc presses that came in one read (tmux, xterm, GNU screen holding an Esc back).
        {"\x1b\x1b", {0x011B, 0x011B}},
        {"\x1b\x1b\x1b", {0x011B, 0x011B, 0x011B}},
        {"\x1b\x1bx", {0x011B, 0x2D00}},              // Esc, Alt-X
        {"\x1b\x1b[", {0x011B, 0x1A00}},              // Esc, Alt-[
        {"\x1b\x1b[C", {0x9D00}},                     // a whole sequence after Esc: Alt-Right
        {"\x1b\x1b[<0;5;5M", {0x011B}},               // Esc, then a click
        {"\x1b\x1b[?62c", {0x011B}},                  // Esc, then the terminal's answer
        {"\x1b\x1b[I", {0x011B}},                     // Esc, then a focus report
        {"\x1b\x1b[\x01", {0x011B, 0x1A5B, 0x1E01}},  // Esc, a broken sequence, Ctrl-A
        // Alt as the eighth bit of a byte that is not UTF-8.
        {"\xe6", {0x2100}},                  // Alt-F
        {"\xf8", {0x2D00}},                  // Alt-X
        {"\xe6x", {0x2100, 0x2D78}},         // Alt-F, then x
        {"\xb1", {0x7800}},                  // Alt-1
        {"\xff", {0x0E00}},                  // Alt-Backspace
        {"\xc3\xa9\xe6", {0x0082, 0x2100}},  // é, then Alt-F
    };
    for (const Case& c : cases) {
        InputDecoder d;
        EXPECT_EQ(decodedKeys(d, c.bytes), c.keys)
            << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
}

// Outside a UTF-8 locale a byte above 7Fh is a character of the locale's code set, turned into
// code page 437 where it has it, and never Alt: in a Latin-1 or a CP437 terminal.
TEST(InputDecoder, OutsideUtfEightBytesAreCharactersOfTheCodeSetNeverAlt) {
    InputCodeSet latin1;
    latin1.utf8 = false;
    InputCodeSet cp437Set = latin1;
    for (int b = 0x80; b <= 0xFF; ++b) {
        latin1.highBytes[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(b);
        cp437Set.highBytes[static_cast<std::size_t>(b - 0x80)] =
            cp437::toUnicode(static_cast<unsigned char>(b));
    }
    InputDecoder utf8;
    const std::vector<std::uint16_t> altUmlaut = decodedKeys(utf8, "\x1b\xc3\xa4");
    ASSERT_EQ(altUmlaut.size(), 1u);
    struct CodeSetCase {
        const InputCodeSet& set;
        const char* bytes;
        std::vector<std::uint16_t> keys;
    };
    const CodeSetCase cases[] = {
        {latin1, "\xe4", {0x0084}},           // ä, not Alt-D
        {latin1, "\xb0", {0x00F8}},           // °
        {latin1, "\xf8", {}},                 // ø: not in code page 437, dropped, not Alt-X
        {latin1, "\xe6x", {0x0091, 0x2D78}},  // æ, then x
        {latin1, "\xc3\xa4", {}},             // Ã and ¤, neither in code page 437
        {latin1, "\x1b\xe4", altUmlaut},      // Alt as the Esc prefix still
        {cp437Set, "\x84", {0x0084}},         // ä
        {cp437Set, "\xf8", {0x00F8}},         // °, a key of the German table, not Alt-X
        {cp437Set, "\xe6", {0x00E6}},         // µ
    };
    for (const CodeSetCase& c : cases) {
        InputDecoder d;
        d.setCodeSet(c.set);
        EXPECT_EQ(decodedKeys(d, c.bytes), c.keys)
            << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
    // A paste is read in the code set too.
    InputDecoder d;
    d.setCodeSet(latin1);
    d.feed("\x1b[200~1,1,1,\xe4\xb0\xf8\x1b[201~", 0);
    InputEvent e;
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.kind, InputKind::paste);
    EXPECT_EQ(e.text, "1,1,1,\x84\xF8");
}

// Keys as terminals send them, each alone; `altAfterEsc`: an Esc before it makes it that key
// with Alt instead of being a press of its own.
struct Sent {
    const char* bytes;
    std::vector<std::uint16_t> keys;
    bool altAfterEsc;
};
const Sent kSent[] = {
    {"a", {0x1E61}, true},         {"\r", {0x1C0D}, true},      {"\x1b", {0x011B}, false},
    {"\x1bx", {0x2D00}, false},    {"\x1b[C", {0x4D00}, true},  {"\x1bOP", {0x3B00}, true},
    {"\x1b[1;5A", {0x8D00}, true}, {"\x1b[3~", {0x5300}, true}, {"\xc3\xa9", {0x0082}, true},
    {"\xf8", {0x2D00}, false},     {"\x1b[<0;5;5M", {}, false}, {"\x1b[?62c", {}, false},
};

std::vector<std::uint16_t> decodeByteByByte(std::string_view bytes) {
    InputDecoder d(50);
    std::uint64_t now = 0;
    for (char b : bytes)
        d.feed(std::string_view(&b, 1), ++now);  // each byte a millisecond after the one before
    d.expire(now + 1000);
    return keyWords(d);
}

TEST(InputDecoder, KeysThatArriveTogetherAreEachDecodedNoneDropped) {
    // Every run of three keys, in one read and byte by byte: the keys of each in turn.
    const std::size_t n = std::size(kSent);
    for (std::size_t i = 0; i < n * n * n; ++i) {
        const Sent* run[] = {&kSent[i / (n * n)], &kSent[i / n % n], &kSent[i % n]};
        std::string bytes;
        std::vector<std::uint16_t> keys;
        bool merges = false;
        for (std::size_t k = 0; k < 3; ++k) {
            merges = merges || (k > 0 && std::string_view(run[k - 1]->bytes) == "\x1b" &&
                                run[k]->altAfterEsc);
            bytes += run[k]->bytes;
            keys.insert(keys.end(), run[k]->keys.begin(), run[k]->keys.end());
        }
        if (merges) continue;  // Esc and the key after it are one key with Alt
        const std::string shown = testing::PrintToString(bytes);
        InputDecoder whole;
        EXPECT_EQ(decodedKeys(whole, bytes), keys) << "in one read: " << shown;
        EXPECT_EQ(decodeByteByByte(bytes), keys) << "byte by byte: " << shown;
    }
}

TEST(InputDecoder, EscWaitsForTheRestOfASequence) {
    InputDecoder d(50);
    InputEvent e;
    d.feed("\x1b", 100);
    EXPECT_FALSE(d.next(e));
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), 150u);
    d.expire(120);  // too early: still waiting
    EXPECT_FALSE(d.next(e));
    d.feed("[B", 130);  // the rest arrives in a second read
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.key.code, 0x5000);
    EXPECT_FALSE(d.deadline());
}

TEST(InputDecoder, SgrMouseReportsPressDragRelease) {
    InputDecoder d;
    d.feed("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m\x1b[<2;1;1M\x1b[<65;3;3M", 0);
    InputEvent e;
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.kind, InputKind::mouse);
    EXPECT_EQ(e.mouse.action, MouseAction::press);
    EXPECT_EQ(e.mouse.x, 9);
    EXPECT_EQ(e.mouse.y, 4);
    EXPECT_EQ(e.mouse.buttons, kMouseLeft);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.action, MouseAction::move);
    EXPECT_EQ(e.mouse.x, 10);
    EXPECT_EQ(e.mouse.buttons, kMouseLeft);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.action, MouseAction::release);
    EXPECT_EQ(e.mouse.buttons, 0);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.buttons, kMouseRight);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.action, MouseAction::wheelDown);
    d.feed("\x1b[<0;0;0M\x1b[M\x10\x10\x10", 0);  // broken positions stay on the screen
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.x, 0);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.mouse.y, 0);
}

struct KittyCase {
    const char* bytes;
    std::vector<std::uint16_t> keys;
    std::uint8_t flags;
    std::uint8_t flags2;
};

TEST(InputDecoder, KittyProtocolKeysAndShiftFlags) {
    const KittyCase cases[] = {
        {"\x1b[97u", {0x1E61}, 0, 0},
        {"\x1b[97;2u", {0x1E41}, kShiftLeft, 0},       // Shift held while the key is down
        {"\x1b[97;5u", {0x1E01}, kShiftCtrl, 0},       // Ctrl-A
        {"\x1b[97;3u", {0x1E00}, kShiftAlt, 0},        // Alt-A
        {"\x1b[49;2u", {0x0221}, kShiftLeft, 0},       // Shift-1 is "!"
        {"\x1b[97;65u", {0x1E41}, kShiftCapsLock, 0},  // Caps Lock on
        {"\x1b[57441;2u", {}, kShiftLeft, 0},          // left Shift pressed alone
        {"\x1b[57441;2u\x1b[57441;1:3u", {}, 0, 0},    // and released
        {"\x1b[57447;2u", {}, kShiftRight, 0},
        {"\x1b[57442;5u", {}, kShiftCtrl, kShift2LeftCtrl},
        {"\x1b[57448;5u", {}, kShiftCtrl, 0},
        {"\x1b[57443;3u", {}, kShiftAlt, kShift2LeftAlt},
        {"\x1b[57449;3u", {}, kShiftAlt, 0},
        {"\x1b[57359u", {}, kShiftScrollLock, kShift2ScrollLockDown},
        {"\x1b[57359u\x1b[57359;1:3u\x1b[57359u\x1b[57359;1:3u", {}, 0, 0},  // toggled twice
        {"\x1b[57360;129u", {}, kShiftNumLock, kShift2NumLockDown},
        {"\x1b[57407;129u", {0x4838}, kShiftNumLock, 0},  // keypad 8 with Num Lock
        {"\x1b[57407u", {0x4800}, 0, 0},                  // keypad 8 without: like grey Up
        {"\x1b[57419u", {0x4800}, 0, 0},                  // keypad Up
        {"\x1b[57411u\x1b[57413u\x1b[57412u", {0x372A, 0x4E2B, 0x4A2D}, 0, 0},
        {"\x1b[57414u", {0xE00D}, 0, 0},
        {"\x1b[57410u", {0xE02F}, 0, 0},
        {"\x1b[13u", {0x1C0D}, 0, 0},
        {"\x1b[27u", {0x011B}, 0, 0},
        {"\x1b[9;2u", {0x0F00}, kShiftLeft, 0},
        {"\x1b[1;1:2A", {0x4800}, 0, 0},  // Up repeated
        {"\x1b[1;1:3A", {}, 0, 0},        // Up released
        {"\x1b[97;1:3u", {}, 0, 0},       // a released: no keystroke
        {"\x1b[13;3~", {0x6A00}, kShiftAlt, 0},
        {"\x1b[1;2P", {0x5400}, kShiftLeft, 0},
    };
    for (const KittyCase& c : cases) {
        InputDecoder d;
        d.setKittyMode(true);
        EXPECT_EQ(decodedKeys(d, c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(d.shiftFlags() & ~kShiftInsert, c.flags)
            << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(d.shiftFlags2(), c.flags2) << testing::PrintToString(std::string(c.bytes));
    }
}

// Lone modifier and lock keys through the kitty protocol, one report at a time: the two flag
// bytes after each step.
struct FlagStep {
    const char* bytes;
    std::uint8_t flags;
    std::uint8_t flags2;
};

TEST(InputDecoder, KittyModifierAndLockReportsStepByStep) {
    using S = std::vector<FlagStep>;
    const std::vector<std::pair<const char*, S>> sequences = {
        {"left Shift, then right Shift, released one by one",
         {{"\x1b[57441;2u", kShiftLeft, 0},
          {"\x1b[57447;2u", kShiftLeft | kShiftRight, 0},
          {"\x1b[57441;2:3u", kShiftRight, 0},
          {"\x1b[57447;1:3u", 0, 0}}},
        {"left and right Ctrl",
         {{"\x1b[57442;5u", kShiftCtrl, kShift2LeftCtrl},
          {"\x1b[57448;5u", kShiftCtrl, kShift2LeftCtrl},
          {"\x1b[57442;5:3u", kShiftCtrl, 0},
          {"\x1b[57448;1:3u", 0, 0}}},
        {"left Alt, then AltGr as right Alt",
         {{"\x1b[57443;3u", kShiftAlt, kShift2LeftAlt},
          {"\x1b[57443;1:3u", 0, 0},
          {"\x1b[57453;1u", kShiftAlt, 0},
          {"\x1b[57453;1:3u", 0, 0}}},
        {"Num Lock held (repeats count once), then released",
         {{"\x1b[57360;129u", kShiftNumLock, kShift2NumLockDown},
          {"\x1b[57360;129:2u", kShiftNumLock, kShift2NumLockDown},
          {"\x1b[57360;129:2u", kShiftNumLock, kShift2NumLockDown},
          {"\x1b[57360;129:3u", kShiftNumLock, 0},
          {"\x1b[57360;1u", 0, kShift2NumLockDown},  // pressed again: off
          {"\x1b[57360;1:3u", 0, 0}}},
        {"Scroll Lock toggles on each press, not on its repeats",
         {{"\x1b[57359u", kShiftScrollLock, kShift2ScrollLockDown},
          {"\x1b[57359;1:2u", kShiftScrollLock, kShift2ScrollLockDown},
          {"\x1b[57359;1:3u", kShiftScrollLock, 0},
          {"\x1b[57359u", 0, kShift2ScrollLockDown},
          {"\x1b[57359;1:3u", 0, 0}}},
        {"Caps Lock state from the reports",
         {{"\x1b[57358;65u", kShiftCapsLock, kShift2CapsLockDown},
          {"\x1b[57358;65:3u", kShiftCapsLock, 0},
          {"\x1b[97;1u", 0, 0}}},  // turned off elsewhere: the next report says so
        {"a Ctrl press the program missed is taken from a report, and let go with it",
         {{"\x1b[99;5u", kShiftCtrl, 0}, {"\x1b[99;1:3u", 0, 0}}},
        {"Super is no PC key", {{"\x1b[57444;9u", 0, 0}, {"\x1b[57444;1:3u", 0, 0}}},
    };
    for (const auto& [name, steps] : sequences) {
        InputDecoder d;
        d.setKittyMode(true);
        for (const FlagStep& step : steps) {
            d.feed(step.bytes, 0);
            InputEvent e;
            while (d.next(e))
                EXPECT_EQ(e.shiftFlags2, d.shiftFlags2()) << name;
            EXPECT_EQ(d.shiftFlags() & ~kShiftInsert, step.flags)
                << name << " after " << testing::PrintToString(std::string(step.bytes));
            EXPECT_EQ(d.shiftFlags2(), step.flags2)
                << name << " after " << testing::PrintToString(std::string(step.bytes));
        }
    }
}

TEST(InputDecoder, LinuxConsoleApplicationKeypad) {
    // The console sends Esc O l, S, R, Q for keypad +, -, *, /; elsewhere S, R, Q are F4, F3, F2.
    InputDecoder console;
    console.setLinuxConsole(true);
    EXPECT_EQ(decodedKeys(console, "\x1bOl\x1bOS\x1bOR\x1bOQ\x1bOM\x1bOw"),
              (std::vector<std::uint16_t>{kbPadPlus, kbPadMinus, kbPadStar, kbPadSlash, kbPadEnter,
                                          kbPad7}));
    EXPECT_EQ(decodedKeys(console, "\x1b[[A\x1b[25~\x1b[G"),
              (std::vector<std::uint16_t>{kbF1, namedKeyCode(NamedKey::f3, kModShift), kbCenter}));
    InputDecoder xterm;
    EXPECT_EQ(decodedKeys(xterm, "\x1bOS\x1bOR\x1bOQ\x1bOl"),
              (std::vector<std::uint16_t>{kbF4, kbF3, kbF2, kbPadPlus}));
}

TEST(InputDecoder, KittyAlternateKeyNamesTheShiftedCharacter) {
    // With the alternate-keys report a layout's own shifted character wins over the US one; the
    // scan code stays that of the key pressed.
    InputDecoder d;
    d.setKittyMode(true);
    EXPECT_EQ(decodedKeys(d, "\x1b[55:47;2u\x1b[55;2u"),
              (std::vector<std::uint16_t>{0x082F, 0x0826}));  // "/" (German Shift-7), "&"
}

TEST(InputDecoder, KeypadKeysAreMarkedApartFromGreyKeys) {
    InputDecoder d;
    d.setKittyMode(true);
    d.feed("\x1b[57419u\x1b[A", 0);
    InputEvent pad, grey;
    ASSERT_TRUE(d.next(pad));
    ASSERT_TRUE(d.next(grey));
    EXPECT_EQ(pad.key.code, grey.key.code);
    EXPECT_TRUE(pad.key.keypad);
    EXPECT_FALSE(grey.key.keypad);
}

TEST(InputDecoder, TerminalAnswersAreReported) {
    InputDecoder d;
    d.feed("\x1b[?1u\x1b[?62;22c", 0);
    InputEvent e;
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.kind, InputKind::kittyFlags);
    EXPECT_EQ(e.value, 1u);
    ASSERT_TRUE(d.next(e));
    EXPECT_EQ(e.kind, InputKind::deviceAttributes);
    EXPECT_FALSE(e.clipboardWrites);
}

TEST(InputDecoder, DeviceAttributesTellWhetherTheClipboardTakesCopies) {
    const struct {
        const char* answer;
        bool clipboard;
    } cases[] = {
        {"\x1b[?62;22;52c", true},
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;52c", true},  // more fields than a key has
        {"\x1b[?52c", false},                                 // a class, not an extension
        {"\x1b[?62;522;4c", false},
        {"\x1b[?1;2c", false},
    };
    for (const auto& c : cases) {
        InputDecoder d;
        d.feed(c.answer, 0);
        InputEvent e;
        ASSERT_TRUE(d.next(e)) << c.answer + 1;
        EXPECT_EQ(e.kind, InputKind::deviceAttributes);
        EXPECT_EQ(e.clipboardWrites, c.clipboard) << c.answer + 1;
    }
}

// What the decoder gives for some bytes: "k" and the key word for keys, "p:" and the text for a
// paste.
std::vector<std::string> decodedInput(InputDecoder& d) {
    std::vector<std::string> out;
    InputEvent e;
    while (d.next(e)) {
        if (e.kind == InputKind::paste)
            out.push_back(e.pasteTooLong ? "p!" : "p:" + e.text);
        else if (e.kind == InputKind::key && e.key.code != 0)
            out.push_back("k" + std::to_string(e.key.code));
    }
    return out;
}

TEST(InputDecoder, APasteIsOneEventAndNothingInItActsAsKeys) {
    // Esc sequences, control characters and UTF-8 inside the marks are text (CP437), however
    // the bytes are split into reads.
    const std::string pasted = "1,1,1,[F1]\r\x1b[A\x1b\x03\xC3\xBC\n";
    const std::string bytes = "a\x1b[200~" + pasted + "\x1b[201~b";
    const std::vector<std::string> want = {"k" + std::to_string(0x1E61),
                                           "p:1,1,1,[F1]\r\x1b[A\x1b\x03\x81\n",
                                           "k" + std::to_string(0x3062)};
    for (std::size_t chunk : {bytes.size(), std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
        InputDecoder d;
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            d.feed(std::string_view(bytes).substr(at, chunk), 0);
        d.expire(100);
        EXPECT_EQ(decodedInput(d), want) << "reads of " << chunk;
    }
}

TEST(InputDecoder, APasteWithoutItsEndMarkEndsAtItsFirstPause) {
    // Looked at when the pause is over: what came is the paste, what comes after are keys.
    InputDecoder d;
    d.feed("\x1b[200~abc\x1b[20", 1000);
    EXPECT_EQ(d.deadline(), 1000 + InputDecoder::kPastePauseMs);
    d.feed("d", 1000 + InputDecoder::kPastePauseMs - 1);  // no pause yet: still the paste
    d.expire(1000 + 2 * InputDecoder::kPastePauseMs - 2);
    EXPECT_TRUE(decodedInput(d).empty());  // the lone-Esc time-out does not end it
    d.expire(1000 + 2 * InputDecoder::kPastePauseMs - 1);
    EXPECT_EQ(decodedInput(d), (std::vector<std::string>{"p:abc\x1b[20d"}));
    EXPECT_EQ(d.deadline(), std::nullopt);
    EXPECT_EQ(decodedKeys(d, "x"), (std::vector<std::uint16_t>{0x2D78}));

    // Keys typed after the pause, read before anyone looked: the paste, then the keys (F2 and
    // Enter), none lost.
    InputDecoder late;
    late.feed("\x1b[200~1,1,1,[F1]\r", 0);
    late.feed("\x1b[12~\r", InputDecoder::kPastePauseMs + 300);
    late.expire(InputDecoder::kPastePauseMs + 1000);
    EXPECT_EQ(decodedInput(late),
              (std::vector<std::string>{"p:1,1,1,[F1]\r", "k" + std::to_string(0x3C00),
                                        "k" + std::to_string(0x1C0D)}));
}

TEST(InputDecoder, APasteTooLongIsReportedWithoutItsText) {
    InputDecoder d;
    d.feed("\x1b[200~", 0);
    const std::string block(64 * 1024, 'x');
    for (std::size_t n = 0; n <= InputDecoder::kMaxPaste; n += block.size())
        d.feed(block, 0);
    d.feed("\x1b[201~y", 0);
    EXPECT_EQ(decodedInput(d), (std::vector<std::string>{"p!", "k" + std::to_string(0x1579)}));
}

// The answer to XTVERSION begins as Alt-P does: while the answer may come, an Esc P that ends
// a read waits for the rest; otherwise it is Alt-P at once.
TEST(InputDecoder, TheVersionAnswerIsToldFromAltP) {
    struct Step {
        const char* bytes;
        std::uint64_t atMs;
    };
    struct VersionCase {
        bool asked;
        std::vector<Step> steps;
        const char* version;  // the answer taken
        std::vector<std::uint16_t> keys;
    };
    const VersionCase cases[] = {
        {true, {{"\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", 0}}, "tmux 3.3a", {}},
        {true, {{"\x1bP", 0}, {">|tmux 3.3a\x1b\\", 5}}, "tmux 3.3a", {}},
        {true, {{"\x1bP>", 0}, {"|XTerm(388)\x1b\\a", 5}}, "XTerm(388)", {'a'}},
        {true, {{"\x1bP", 0}}, "", {kbAltP}},    // Alt-P after all, once the time-out passed
        {true, {{"\x1bP>|tmux 3", 0}}, "", {}},  // cut short: dropped whole
        {false, {{"\x1bP", 0}, {"a", 5}}, "", {kbAltP, 'a'}},  // nothing asked: Alt-P at once
        {false, {{"\x1bPx", 0}}, "", {kbAltP, 'x'}},
    };
    for (const VersionCase& c : cases) {
        InputDecoder d;
        d.setVersionAsked(c.asked);
        std::vector<std::uint16_t> keys;
        for (const Step& step : c.steps) {
            d.feed(step.bytes, step.atMs);
            for (std::uint16_t k : keyWords(d))
                keys.push_back(k);
        }
        d.expire(1000);
        for (std::uint16_t k : keyWords(d))
            keys.push_back(k);
        EXPECT_EQ(d.terminalVersion(), c.version) << c.steps[0].bytes;
        std::vector<std::uint16_t> want;
        for (std::uint16_t k : c.keys)
            want.push_back(k < 0x100 ? charKeyCode(static_cast<std::uint8_t>(k), 0) : k);
        EXPECT_EQ(keys, want) << c.steps[0].bytes;
    }
}

}  // namespace
}  // namespace talvo
