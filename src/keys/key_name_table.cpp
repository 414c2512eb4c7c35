/*
 * Holds the constant tables that give a key name its key byte and flags, one main table and eight
 * national ones, all built at compile time. Callers get a span over a table, and the lookup index
 * keeps pointers to the entries, which works because the arrays last as long as the program. The
 * national table is asked first and the main one after it, so a national table can leave out
 * names. Row order counts, since of two equal names only the first is found.
 */
#include "keys/key_name_table.h"

#include <array>

namespace talvo {
namespace {

// These three repeat kFlagShift, kFlagExtended and kFlagSpecial of key_code.h and must keep the
// same values, because nameToKeyCode compares and combines table flags with those constants.
constexpr std::uint8_t kS = 0x10;  // with Shift
constexpr std::uint8_t kX = 0x20;  // extended key
constexpr std::uint8_t kF = 0x80;  // special function key

// Makes a row from a name of up to eight characters. The length takes the full size of the name
// while the array holds eight, so a longer name would make nameView reach past it. Func1Tgl fills
// all eight bytes and leaves no closing zero; the length alone marks where a name ends.
constexpr KeyNameEntry entry(std::string_view name, std::uint8_t key, std::uint8_t flags = 0) {
    KeyNameEntry e{static_cast<std::uint8_t>(name.size()), {}, key, flags};
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
        e.name[i] = name[i];
    return e;
}
// The row of length 0 at which the index stops reading; a row placed after it would not be found.
constexpr KeyNameEntry kEnd = entry("", 0, 0);

// One key may have several names: Enter and the Enter arrow both give 5Ah. One key byte may also
// serve names that only the flags tell apart: Left is 6Bh with the extended flag and Pad 4 is 6Bh
// without it, and Delay shares 0Ah with F8 but carries the flag byte ABh that isDelay tests. Func
// stands twice with the same code, and the index keeps the first.
constexpr std::array kMain = {
    // Named keys.
    entry(" ", 0x29),
    entry(kSpaceName, 0x29),
    entry("Caps", 0x58),
    entry("Tab", 0x0D),
    entry("Esc", 0x76),
    entry("Ctrl", 0x14),
    entry("LCtrl", 0x14),
    entry("RCtrl", 0x14, kX),
    entry("Alt", 0x11),
    entry("LAlt", 0x11),
    entry("RAlt", 0x11, kX),
    entry("Shft", 0x12),
    entry("LShft", 0x12),
    entry("RShft", 0x59),
    entry("Num", 0x77),
    entry("Del", 0x71, kX),
    entry("Ins", 0x70, kX),
    entry("End", 0x69, kX),
    entry("Home", 0x6C, kX),
    entry("BkSp", 0x66),
    entry("\x11\xCD", 0x66),
    entry("ScrLock", 0x7E),
    entry(kEnterArrowName, 0x5A),
    entry("Enter", 0x5A),
    entry("PgDn", 0x7A, kX),
    entry("PgUp", 0x7D, kX),
    // Letters a to z.
    entry("a", 0x1C),
    entry("b", 0x32),
    entry("c", 0x21),
    entry("d", 0x23),
    entry("e", 0x24),
    entry("f", 0x2B),
    entry("g", 0x34),
    entry("h", 0x33),
    entry("i", 0x43),
    entry("j", 0x3B),
    entry("k", 0x42),
    entry("l", 0x4B),
    entry("m", 0x3A),
    entry("n", 0x31),
    entry("o", 0x44),
    entry("p", 0x4D),
    entry("q", 0x15),
    entry("r", 0x2D),
    entry("s", 0x1B),
    entry("t", 0x2C),
    entry("u", 0x3C),
    entry("v", 0x2A),
    entry("w", 0x1D),
    entry("x", 0x22),
    entry("y", 0x35),
    entry("z", 0x1A),
    // Digits 1 to 9, 0.
    entry("1", 0x16),
    entry("2", 0x1E),
    entry("3", 0x26),
    entry("4", 0x25),
    entry("5", 0x2E),
    entry("6", 0x36),
    entry("7", 0x3D),
    entry("8", 0x3E),
    entry("9", 0x46),
    entry("0", 0x45),
    // Punctuation.
    entry(",", 0x41),
    entry(".", 0x49),
    entry("/", 0x4A),
    entry(";", 0x4C),
    entry("'", 0x52),
    entry("[", 0x54),
    entry("-", 0x4E),
    entry("`", 0x0E),
    entry("]", 0x5B),
    entry("=", 0x55),
    entry("\\", 0x5D),
    // Shifted characters.
    entry("\"", 0x52, kS),
    entry("!", 0x16, kS),
    entry("@", 0x1E, kS),
    entry("*", 0x3E, kS),
    entry("?", 0x4A, kS),
    entry("{", 0x54, kS),
    entry("_", 0x4E, kS),
    entry(":", 0x4C, kS),
    entry("<", 0x41, kS),
    entry(">", 0x49, kS),
    entry("(", 0x46, kS),
    entry(")", 0x45, kS),
    entry("~", 0x0E, kS),
    entry("|", 0x5D, kS),
    entry("+", 0x55, kS),
    entry("%", 0x2E, kS),
    entry("#", 0x26, kS),
    entry("$", 0x25, kS),
    entry("&", 0x3D, kS),
    entry("^", 0x36, kS),
    entry("}", 0x5B, kS),
    // Function keys.
    entry("F1", 0x05),
    entry("F2", 0x06),
    entry("F3", 0x04),
    entry("F4", 0x0C),
    entry("F5", 0x03),
    entry("F6", 0x0B),
    entry("F7", 0x83),
    entry("F8", 0x0A),
    entry("F9", 0x01),
    entry("F10", 0x09),
    entry("F11", 0x78),
    entry("F12", 0x07),
    // Cursor keys, by name and by arrow glyph.
    entry("Left", 0x6B, kX),
    entry("Right", 0x74, kX),
    entry(kLeftArrowName, 0x6B, kX),
    entry(kRightArrowName, 0x74, kX),
    entry(kUpArrowName, 0x75, kX),
    entry(kDownArrowName, 0x72, kX),
    entry("Up", 0x75, kX),
    entry("Down", 0x72, kX),
    // Keypad.
    entry("Pad 0", 0x70),
    entry("Pad 1", 0x69),
    entry("Pad 2", 0x72),
    entry("Pad 3", 0x7A),
    entry("Pad 4", 0x6B),
    entry("Pad 5", 0x73),
    entry("Pad 6", 0x74),
    entry("Pad 7", 0x6C),
    entry("Pad 8", 0x75),
    entry("Pad 9", 0x7D),
    entry("Pad .", 0x71),
    entry("Pad +", 0x79),
    entry("Pad -", 0x7B),
    entry("Pad *", 0x7C),
    entry("Pad /", 0x4A, kX),
    entry(kPadEnterName, 0x5A, kX),
    // Special functions of the keyboard.
    entry("Func", 0xAA, kF),
    entry("Func1", 0xAA, kF),
    entry("Func2", 0xBB, kF),
    entry("PrtScr", 0x02, kF),
    entry("Pause", 0x01, kF),
    entry("NumLock", 0x77),
    entry("Func", 0xAA, kF),
    entry("Delay", 0x0A, 0xAB),
    entry("Func1Tgl", 0xDD, kF),
    entry("Open", 0xCC, kF),
    kEnd,
};
// One more than kKeyNameRows, for the end row. The index reads at most 141 entries of a table, so
// names beyond that would not be found.
static_assert(kMain.size() == kKeyNameRows + 1);

// The double quote and @ change places against the main table: @ is 52h with Shift here and 1Eh
// with Shift there. Names not listed, such as a, come from the main table.
constexpr std::array kUk = {
    entry("\\", 0x61),    entry("\x7C", 0x61, kS), entry("#", 0x5D),      entry("\x9C", 0x26, kS),
    entry("~", 0x5D, kS), entry("@", 0x52, kS),    entry("\"", 0x1E, kS), kEnd,
};

// The sign / is 3Dh with Shift here, on the key of 7, and its main key 4Ah goes to - and _. The
// digits have no rows and come from the main table. Names written as hex escapes are single bytes,
// matched through lowCaseNational like the letters.
constexpr std::array kSpain = {
    entry("\"", 0x1E, kS),
    entry("\xA7", 0x0E),
    entry("\xA6", 0x0E, kS),
    entry("\xFA", 0x26, kS),
    entry("=", 0x45, kS),
    entry("'", 0x4E),
    entry("?", 0x4E, kS),
    entry("\xAD", 0x55),
    entry("\xA8", 0x55, kS),
    entry("\x87", 0x5D),
    entry("\x80", 0x5D, kS),
    entry("\x60", 0x54),
    entry("^", 0x54, kS),
    entry("+", 0x5B),
    entry("*", 0x5B, kS),
    entry("\xA4", 0x4C),
    entry("\xA5", 0x4C, kS),
    entry("\xEF", 0x52),
    entry("\xF9", 0x52, kS),
    entry(",", 0x41),
    entry(";", 0x41, kS),
    entry(".", 0x49),
    entry(":", 0x49, kS),
    entry("-", 0x4A),
    entry("_", 0x4A, kS),
    entry("(", 0x3E, kS),
    entry("/", 0x3D, kS),
    entry("&", 0x36, kS),
    entry("<", 0x61),
    entry(">", 0x61, kS),
    kEnd,
};

// The backslash and 7Ch, the bar, share key 0Eh, without and with Shift; in the main table they
// share 5Dh.
constexpr std::array kItaly = {
    entry("\"", 0x1E, kS),
    entry("\\", 0x0E),
    entry("\x7C", 0x0E, kS),
    entry("=", 0x45, kS),
    entry("\x9C", 0x26, kS),
    entry("'", 0x4E),
    entry("?", 0x4E, kS),
    entry("\x8D", 0x55),
    entry("^", 0x55, kS),
    entry("\x97", 0x5D),
    entry("\x15", 0x5D, kS),
    entry("\x8A", 0x54),
    entry("\x82", 0x54, kS),
    entry("+", 0x5B),
    entry("*", 0x5B, kS),
    entry("\x95", 0x4C),
    entry("\x87", 0x4C, kS),
    entry("\x85", 0x52),
    entry("\xF8", 0x52, kS),
    entry(",", 0x41),
    entry(";", 0x41, kS),
    entry(".", 0x49),
    entry(":", 0x49, kS),
    entry("-", 0x4A),
    entry("_", 0x4A, kS),
    entry("(", 0x3E, kS),
    entry("/", 0x3D, kS),
    entry("&", 0x36, kS),
    entry("<", 0x61),
    entry(">", 0x61, kS),
    kEnd,
};

// The name ' has two rows, and the index keeps the earlier: 55h without Shift. Putting the second
// row first would change the result to 5Dh with Shift.
constexpr std::array kGermany = {
    entry("\"", 0x1E, kS), entry("^", 0x0E),     entry("\xF8", 0x0E, kS), entry("=", 0x45, kS),
    entry("\xE1", 0x4E),   entry("?", 0x4E, kS), entry("'", 0x55),        entry("\x60", 0x55, kS),
    entry("#", 0x5D),      entry("'", 0x5D, kS), entry("\x9A", 0x54),     entry("+", 0x5B),
    entry("*", 0x5B, kS),  entry("\x99", 0x4C),  entry("\x8E", 0x52),     entry(",", 0x41),
    entry(";", 0x41, kS),  entry(".", 0x49),     entry(":", 0x49, kS),    entry("-", 0x4A),
    entry("_", 0x4A, kS),  entry("(", 0x3E, kS), entry("/", 0x3D, kS),    entry("&", 0x36, kS),
    entry("<", 0x61),      entry(">", 0x61, kS), entry("z", 0x35),        kEnd,
};

// The digits need Shift here and the other names on their keys do not: & is 16h and 1 is 16h with
// Shift, so ^1 gives flags 14h, Ctrl and Shift together. Against the main table a and q trade
// keys, as do z and w, so a capital A is 15h with Shift. The name $ has two rows, and the first,
// 5Bh, is the one found.
constexpr std::array kFrance = {
    entry("\xFD", 0x0E),     entry("\xFC", 0x0E, kS), entry("&", 0x16),
    entry("1", 0x16, kS),    entry("\x82", 0x1E),     entry("2", 0x1E, kS),
    entry("\"", 0x26),       entry("3", 0x26, kS),    entry("'", 0x25),
    entry("4", 0x25, kS),    entry("(", 0x2E),        entry("5", 0x2E, kS),
    entry("-", 0x36),        entry("6", 0x36, kS),    entry("\x8A", 0x3D),
    entry("7", 0x3D, kS),    entry("_", 0x3E),        entry("8", 0x3E, kS),
    entry("\x87", 0x46),     entry("9", 0x46, kS),    entry("\x85", 0x45),
    entry("0", 0x45, kS),    entry("*", 0x5D),        entry("\xE6", 0x5D, kS),
    entry("a", 0x15),        entry("z", 0x1D),        entry("^", 0x54),
    entry("\xF9", 0x54, kS), entry("$", 0x5B),        entry("\x9C", 0x5B, kS),
    entry("q", 0x1C),        entry("\x97", 0x52),     entry("%", 0x52, kS),
    entry("m", 0x4C),        entry("w", 0x1A),        entry(",", 0x3A),
    entry("$", 0x3A, kS),    entry(";", 0x41),        entry(".", 0x41, kS),
    entry(":", 0x49),        entry("/", 0x49, kS),    entry("!", 0x4A),
    entry("<", 0x61),        entry(">", 0x61, kS),    kEnd,
};

// The digits take Shift and a, q, z and w lie as in the French table, but several signs are
// elsewhere: - is 55h here and 36h there, ! is 3Eh here and 4Ah there.
constexpr std::array kBelgium = {
    entry("\xFD", 0x0E),  entry("\xFC", 0x0E, kS),
    entry("&", 0x16),     entry("1", 0x16, kS),
    entry("\x82", 0x1E),  entry("2", 0x1E, kS),
    entry("\"", 0x26),    entry("3", 0x26, kS),
    entry("'", 0x25),     entry("4", 0x25, kS),
    entry("(", 0x2E),     entry("5", 0x2E, kS),
    entry("\xF5", 0x36),  entry("6", 0x36, kS),
    entry("\x8A", 0x3D),  entry("7", 0x3D, kS),
    entry("!", 0x3E),     entry("8", 0x3E, kS),
    entry("\x87", 0x46),  entry("9", 0x46, kS),
    entry("\x85", 0x45),  entry("0", 0x45, kS),
    entry(")", 0x4E),     entry("\xF8", 0x4E, kS),
    entry("-", 0x55),     entry("_", 0x55, kS),
    entry("\xE6", 0x5D),  entry("\x9C", 0x5D, kS),
    entry("a", 0x15),     entry("z", 0x1D),
    entry("^", 0x54),     entry("\xF9", 0x54, kS),
    entry("$", 0x5B),     entry("*", 0x5B, kS),
    entry("q", 0x1C),     entry("\x97", 0x52),
    entry("%", 0x52, kS), entry("m", 0x4C),
    entry("w", 0x1A),     entry(",", 0x3A),
    entry("?", 0x3A, kS), entry(";", 0x41),
    entry(".", 0x41, kS), entry(":", 0x49),
    entry("/", 0x49, kS), entry("=", 0x4A),
    entry("+", 0x4A, kS), entry("<", 0x61),
    entry(">", 0x61, kS), kEnd,
};

// The digits are plain keys whose rows repeat the main codes, and the signs on them take Shift, so
// + is 16h with Shift. Against the main table y and z trade keys: z is 35h and y is 1Ah.
constexpr std::array kSwitzerland = {
    entry("\xF5", 0x0E),
    entry("\xF8", 0x0E, kS),
    entry("1", 0x16),
    entry("+", 0x16, kS),
    entry("2", 0x1E),
    entry("\"", 0x1E, kS),
    entry("3", 0x26),
    entry("*", 0x26, kS),
    entry("4", 0x25),
    entry("\x87", 0x25, kS),
    entry("5", 0x2E),
    entry("%", 0x2E, kS),
    entry("6", 0x36),
    entry("&", 0x36, kS),
    entry("7", 0x3D),
    entry("/", 0x3D, kS),
    entry("8", 0x3E),
    entry("(", 0x3E, kS),
    entry("9", 0x46),
    entry(")", 0x46, kS),
    entry("0", 0x45),
    entry("=", 0x45, kS),
    entry("'", 0x4E),
    entry("?", 0x4E, kS),
    entry("^", 0x55),
    entry("\x60", 0x55, kS),
    entry("$", 0x5D),
    entry("\x9C", 0x5D, kS),
    entry("z", 0x35),
    entry("\x81", 0x54),
    entry("\x8A", 0x54, kS),
    entry("\xF9", 0x5B),
    entry("!", 0x5B, kS),
    entry("\x94", 0x4C),
    entry("\x82", 0x4C, kS),
    entry("\x84", 0x52),
    entry("\x85", 0x52, kS),
    entry("y", 0x1A),
    entry(",", 0x3A),
    entry(";", 0x3A, kS),
    entry(".", 0x41),
    entry(":", 0x41, kS),
    entry("-", 0x49),
    entry("_", 0x49, kS),
    entry("<", 0x61),
    entry(">", 0x61, kS),
    kEnd,
};

// Here too y and z trade keys. The sign + is 4Eh without Shift, where the main table has 55h with
// Shift. MacKey is the one national name longer than a single character; under another language it
// is not found, as the main table lacks it.
constexpr std::array kPolish = {
    entry("z", 0x35),
    entry("y", 0x1A),
    entry("-", 0x4A),
    entry("_", 0x4A, kS),
    entry("\xA5", 0x52),
    entry("\xA9", 0x52, kS),
    entry("\x88", 0x4C),
    entry("\x9D", 0x4C, kS),
    entry("\xBE", 0x54),
    entry("\xE4", 0x54, kS),
    entry("\x98", 0x5B),
    entry("\x86", 0x5B, kS),
    entry("+", 0x4E),
    entry("?", 0x4E, kS),
    entry("'", 0x55),
    entry("*", 0x55, kS),
    entry("\xA2", 0x5D),
    entry("\xAB", 0x5D, kS),
    entry("\"", 0x1E, kS),
    entry("\xCF", 0x25, kS),
    entry("&", 0x36, kS),
    entry("/", 0x3D, kS),
    entry("=", 0x45, kS),
    entry("(", 0x3E, kS),
    entry(")", 0x46, kS),
    entry("\xF2", 0x0E),
    entry("\xFA", 0x0E, kS),
    entry("<", 0x61),
    entry(">", 0x61, kS),
    entry("MacKey", 0x0E),
    kEnd,
};

// The counts include the end row, so 8 means seven names. A row added or dropped by accident stops
// the build, and a wanted change must be made to the count as well.
static_assert(kUk.size() == 8 && kSpain.size() == 31 && kItaly.size() == 31 &&
              kGermany.size() == 28 && kFrance.size() == 45 && kBelgium.size() == 50 &&
              kSwitzerland.size() == 47 && kPolish.size() == 31);

}  // namespace

std::span<const KeyNameEntry> keyNameTable() {
    return kMain;
}

std::span<const KeyNameEntry> nationalKeyTable(KeyboardLanguage language) {
    switch (language) {
        case KeyboardLanguage::uk:
            return kUk;
        case KeyboardLanguage::spain:
            return kSpain;
        case KeyboardLanguage::italy:
            return kItaly;
        case KeyboardLanguage::germany:
            return kGermany;
        case KeyboardLanguage::france:
            return kFrance;
        case KeyboardLanguage::belgium:
            return kBelgium;
        case KeyboardLanguage::switzerland:
            return kSwitzerland;
        case KeyboardLanguage::polish:
            return kPolish;
        // Language 0, the USA, has no table of its own; keyNameEntry goes straight to the main
        // table for it.
        default:
            return {};
    }
}

}  // namespace talvo
