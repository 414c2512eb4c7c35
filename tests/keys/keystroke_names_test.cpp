/*
 * Checks the naming of 16-bit keystroke words, with the scan code in the high byte and the
 * character in the low byte. The first tests cover keystrokeName, which gives a bracketed name or
 * a plain character, against a list of names and a sweep over all characters. The later ones cover
 * capturedKeyName, which turns such a word into a name to enter or to show, and also names words
 * for shift keys pressed alone. The last test closes the circle by feeding entered names to
 * nameToKeyCode.
 */
#include "keys/keystroke_names.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "keys/key_code.h"

namespace talvo {
namespace {

// The extended-key list, row by row as the BIOS scan codes run, '|' between names.
const char* const kListRows[] = {
    "^Break|AltEsc|AltSpc|^@|^Ins|ShIns|^Del|ShDel",
    "AltBkSp|?|?|?|?|?|AltBkSp|ShTab",
    "AltQ|AltW|AltE|AltR|AltT|AltY|AltU|AltI",
    "AltO|AltP|Alt[|Alt]|AltEnter|Ctrl|AltA|AltS",
    "AltD|AltF|AltG|AltH|AltJ|AltK|AltL|Alt;",
    "Alt'|Alt`|LShift|Alt\\|AltZ|AltX|AltC|AltV",
    "AltB|AltN|AltM|Alt,|Alt.|Alt/|RShift|AltPad *",
    "Alt|Space|CapLock|F1|F2|F3|F4|F5",
    "F6|F7|F8|F9|F10|NumLock|ScrLock|Home",
    "Up|PgUp|AltPad -|Left|Center|Right|AltPad +|End",
    "Down|PgDn|Ins|Del|ShF1|ShF2|ShF3|ShF4",
    "ShF5|ShF6|ShF7|ShF8|ShF9|ShF10|^F1|^F2",
    "^F3|^F4|^F5|^F6|^F7|^F8|^F9|^F10",
    "AltF1|AltF2|AltF3|AltF4|AltF5|AltF6|AltF7|AltF8",
    "AltF9|AltF10|^PrtSc|^Left|^Right|^End|^PgDn|^Home",
    "Alt1|Alt2|Alt3|Alt4|Alt5|Alt6|Alt7|Alt8",
    "Alt9|Alt0|Alt-|Alt=|^PgUp|F11|F12|ShF11",
    "ShF12|^F11|^F12|AltF11|AltF12|^Up|^Minus|^Center",
    "^Plus|^Down|^Ins|^Del|^Tab|^Pad /|^Pad *|AltHome",
    "AltUp|AltPgUp|?|AltLeft|AltCenter|AltRight|?|AltEnd",
    "AltDown|AltPgDn|AltIns|AltDel|AltPad /|AltTab",
};

// Flattens the rows so that a name's index is its scan code: F1 is the fourth name of the eighth
// row, 7 * 8 + 3 = 59 = 3Bh. The "?" entries must stay in, or every later name would move to a
// wrong scan code.
std::vector<std::string> listNames() {
    std::vector<std::string> names;
    for (const char* row : kListRows) {
        std::stringstream in(row);
        std::string n;
        while (std::getline(in, n, '|'))
            names.push_back(n);
    }
    return names;
}

TEST(KeystrokeName, EveryListEntryWithCharacter00hAndE0h) {
    const std::vector<std::string> names = listNames();
    // Twenty rows of eight names and a last one of six make 166, so the last scan code in the list
    // is A5h and A6h is the first beyond it.
    ASSERT_EQ(names.size(), 166u);
    for (unsigned scan = 0; scan < names.size(); ++scan) {
        for (unsigned c : {0x00u, 0xE0u}) {
            // The shift binds tighter than the bitwise or, so scan 3Bh with character E0h gives
            // 3BE0h. Characters 00h and E0h both mean that the scan code alone decides the name.
            const auto word = static_cast<std::uint16_t>(scan << 8 | c);
            const KeystrokeName k = keystrokeName(word);
            EXPECT_EQ(k.name, "<" + names[scan] + ">") << std::hex << word;
            EXPECT_TRUE(k.special);
        }
    }
    // Past the list: the name of entry 02h.
    for (std::uint16_t word : {std::uint16_t{0xA600}, std::uint16_t{0xC000}, std::uint16_t{0xFFE0}})
        EXPECT_EQ(keystrokeName(word).name, "<AltSpc>") << std::hex << word;
}

TEST(KeystrokeName, CharacterRulesFrom00hToFFh) {
    for (unsigned c = 0; c <= 0xFF; ++c) {
        // The scan code stays fixed so that only the character varies. It belongs to neither
        // Enter, Esc, Tab nor BkSp, so 0Dh must come out as <^M> here and not as <Enter>.
        const auto word = static_cast<std::uint16_t>(0x2100 | c);  // scan code of the F key
        const KeystrokeName k = keystrokeName(word);
        std::string expected;
        bool special = true;
        if (c == 0x00 || c == 0xE0)
            expected = "<AltF>";
        else if (c < 0x20)
            expected = std::string("<^") + static_cast<char>('@' + c) + ">";
        else if (c == 0x7F)
            expected = "<^BkSp>";
        else if (c == 0xFF)
            expected = "<#255>";
        else
            expected = std::string(1, static_cast<char>(c)), special = false;
        EXPECT_EQ(k.name, expected) << std::hex << c;
        EXPECT_EQ(k.special, special) << std::hex << c;
    }
    // Control characters with names of their own, only with their own scan codes.
    struct Case {
        std::uint16_t word;
        const char* name;
    };
    // The same character gets different names by scan code: 1C0Dh is Enter, while E00Dh is ^M;
    // 0E08h is BkSp, while 2308h is ^H.
    for (const Case& t : {Case{0x011B, "<Esc>"}, Case{0x0E08, "<BkSp>"}, Case{0x0F09, "<Tab>"},
                          Case{0x1C0A, "<^Enter>"}, Case{0x1C0D, "<Enter>"}, Case{0xE00D, "<^M>"},
                          Case{0x1A1B, "<^[>"}, Case{0x2308, "<^H>"}, Case{0x0E7F, "<^BkSp>"},
                          Case{0x1E01, "<^A>"}})
        EXPECT_EQ(keystrokeName(t.word).name, t.name) << std::hex << t.word;
}

// One keystroke with both of its names. The entered form drops the angle brackets, writes a space
// as Spc and replaces the names of Enter and the arrows with glyph bytes; the shown form keeps the
// name as it is.
struct CapturedCase {
    std::uint16_t word;
    const char* entered;  // keepBrackets false
    const char* shown;    // keepBrackets true
};

TEST(CapturedKeyName, BothBracketFormsAndTheGlyphNames) {
    const CapturedCase cases[] = {
        {0x011B, "Esc", "<Esc>"},
        {0x3B00, "F1", "<F1>"},
        {0x6800, "AltF1", "<AltF1>"},
        {0x1E01, "^A", "<^A>"},
        {0x1E61, "a", "a"},
        {0x1E41, "A", "A"},
        {0x1C0D, "\x11\xC4\xD9", "<Enter>"},
        {0x3920, "Spc", " "},
        {0x4800, "\x18", "<Up>"},
        {0x48E0, "\x18", "<Up>"},  // the grey Up arrow
        {0x5000, "\x19", "<Down>"},
        {0x4B00, "\x11\xC4", "<Left>"},
        {0x4DE0, "\xC4\x10", "<Right>"},
        {0x4700, "Home", "<Home>"},
        {0xC000, "AltSpc", "<AltSpc>"},
        {0x333C, "<", "<"},  // a one-character name keeps its bracket
        {0x343E, ">", ">"},
        {0x0E7F, "^BkSp", "<^BkSp>"},
        {0xE00D, "^M", "<^M>"},
        {0x73E0, "^Left", "<^Left>"},
    };
    for (const CapturedCase& c : cases) {
        EXPECT_EQ(capturedKeyName(c.word, false), c.entered) << std::hex << c.word;
        EXPECT_EQ(capturedKeyName(c.word, true), c.shown) << std::hex << c.word;
    }
}

// With FFh as the high byte, the low byte holds flag bits, and several can be set at once. Bit 10h
// wins over all others, then 01h, then 02h.
TEST(CapturedKeyName, ShiftPseudoKeystrokesFirstMatchWins) {
    struct Case {
        std::uint16_t word;
        const char* name;
    };
    // Bits 40h and 80h choose the left key only together with their partner: FF44h has 04h and 40h
    // and is LCtrl, FF04h is RCtrl. In FF48h the 40h has no 04h beside it, so 08h is matched first
    // and gives RAlt.
    const Case cases[] = {
        {0xFF10, "ScrLock"}, {0xFF1F, "ScrLock"}, {0xFF30, "ScrLock"}, {0xFF01, "RShft"},
        {0xFF03, "RShft"},   {0xFF02, "LShft"},   {0xFF06, "LShft"},   {0xFF04, "RCtrl"},
        {0xFF44, "LCtrl"},   {0xFF08, "RAlt"},    {0xFF88, "LAlt"},    {0xFF48, "RAlt"},
        {0xFF0C, "RCtrl"},   {0xFF20, "Num"},     {0xFF40, "LCtrl"},   {0xFF80, "LAlt"},
        {0xFFC0, "LCtrl"},
    };
    // These names carry no brackets in either form, unlike the special keys in the table above.
    for (const Case& c : cases) {
        EXPECT_EQ(capturedKeyName(c.word, false), c.name) << std::hex << c.word;
        EXPECT_EQ(capturedKeyName(c.word, true), c.name) << std::hex << c.word;
    }
    // No flag bits: named as the keystroke it is.
    EXPECT_EQ(capturedKeyName(0xFF00, false), "AltSpc");
    // With no flag to match, the word falls through to the ordinary rules: scan code FFh lies past
    // the list and takes the name of entry 02h.
    EXPECT_EQ(capturedKeyName(0xFF00, true), "<AltSpc>");
}

TEST(CapturedKeyName, EnteredNamesAreKeyNames) {
    struct Case {
        std::uint16_t word;
        std::uint8_t key;
        std::uint8_t flags;
    };
    // The expected flags show what the name must preserve: 08h for Alt, 04h for Ctrl, 10h for the
    // Shift in a capital A. Flag 20h alone separates RCtrl from LCtrl, which share key 14h.
    const Case cases[] = {
        {0x6800, 0x05, 0x08},  // AltF1
        {0x1E01, 0x1C, 0x04},  // ^A
        {0x1C0D, 0x5A, 0x00},  // Enter
        {0x3920, 0x29, 0x00},  // Spc
        {0x011B, 0x76, 0x00},  // Esc
        {0x4800, 0x75, 0x20},  // Up
        {0x4D00, 0x74, 0x20},  // Right
        {0x8600, 0x07, 0x00},  // F12
        {0x1E41, 0x1C, 0x10},  // A
        {0xFF02, 0x12, 0x00},  // LShft
        {0xFF01, 0x59, 0x00},  // RShft
        {0xFF04, 0x14, 0x20},  // RCtrl
        {0xFF40, 0x14, 0x00},  // LCtrl
        {0xFF08, 0x11, 0x20},  // RAlt
        {0xFF10, 0x7E, 0x00},  // ScrLock
        {0xFF20, 0x77, 0x00},  // Num
    };
    for (const Case& c : cases) {
        // The form without brackets is used because that is the one entered as a key name. For
        // Enter it is three glyph bytes, which must also lead to key 5Ah.
        EXPECT_EQ(nameToKeyCode(capturedKeyName(c.word, false), KeyboardLanguage::usa),
                  (KeyCode{c.key, c.flags}))
            << std::hex << c.word;
    }
}

}  // namespace
}  // namespace talvo
