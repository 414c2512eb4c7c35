#include "keys/key_name_table.h"

#include <array>

namespace talvo {
namespace {

constexpr std::uint8_t S = 0x10;  // with Shift
constexpr std::uint8_t X = 0x20;  // extended key
constexpr std::uint8_t F = 0x80;  // special function key

constexpr KeyNameEntry E(std::string_view name, std::uint8_t key, std::uint8_t flags = 0) {
    KeyNameEntry e{static_cast<std::uint8_t>(name.size()), {}, key, flags};
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
        e.name[i] = name[i];
    return e;
}
constexpr KeyNameEntry kEnd = E("", 0, 0);

constexpr std::array kMain = {
    // Named keys.
    E(" ", 0x29),
    E(kSpaceName, 0x29),
    E("Caps", 0x58),
    E("Tab", 0x0D),
    E("Esc", 0x76),
    E("Ctrl", 0x14),
    E("LCtrl", 0x14),
    E("RCtrl", 0x14, X),
    E("Alt", 0x11),
    E("LAlt", 0x11),
    E("RAlt", 0x11, X),
    E("Shft", 0x12),
    E("LShft", 0x12),
    E("RShft", 0x59),
    E("Num", 0x77),
    E("Del", 0x71, X),
    E("Ins", 0x70, X),
    E("End", 0x69, X),
    E("Home", 0x6C, X),
    E("BkSp", 0x66),
    E("\x11\xCD", 0x66),
    E("ScrLock", 0x7E),
    E(kEnterArrowName, 0x5A),
    E("Enter", 0x5A),
    E("PgDn", 0x7A, X),
    E("PgUp", 0x7D, X),
    // Letters a to z.
    E("a", 0x1C),
    E("b", 0x32),
    E("c", 0x21),
    E("d", 0x23),
    E("e", 0x24),
    E("f", 0x2B),
    E("g", 0x34),
    E("h", 0x33),
    E("i", 0x43),
    E("j", 0x3B),
    E("k", 0x42),
    E("l", 0x4B),
    E("m", 0x3A),
    E("n", 0x31),
    E("o", 0x44),
    E("p", 0x4D),
    E("q", 0x15),
    E("r", 0x2D),
    E("s", 0x1B),
    E("t", 0x2C),
    E("u", 0x3C),
    E("v", 0x2A),
    E("w", 0x1D),
    E("x", 0x22),
    E("y", 0x35),
    E("z", 0x1A),
    // Digits 1 to 9, 0.
    E("1", 0x16),
    E("2", 0x1E),
    E("3", 0x26),
    E("4", 0x25),
    E("5", 0x2E),
    E("6", 0x36),
    E("7", 0x3D),
    E("8", 0x3E),
    E("9", 0x46),
    E("0", 0x45),
    // Punctuation.
    E(",", 0x41),
    E(".", 0x49),
    E("/", 0x4A),
    E(";", 0x4C),
    E("'", 0x52),
    E("[", 0x54),
    E("-", 0x4E),
    E("`", 0x0E),
    E("]", 0x5B),
    E("=", 0x55),
    E("\\", 0x5D),
    // Shifted characters.
    E("\"", 0x52, S),
    E("!", 0x16, S),
    E("@", 0x1E, S),
    E("*", 0x3E, S),
    E("?", 0x4A, S),
    E("{", 0x54, S),
    E("_", 0x4E, S),
    E(":", 0x4C, S),
    E("<", 0x41, S),
    E(">", 0x49, S),
    E("(", 0x46, S),
    E(")", 0x45, S),
    E("~", 0x0E, S),
    E("|", 0x5D, S),
    E("+", 0x55, S),
    E("%", 0x2E, S),
    E("#", 0x26, S),
    E("$", 0x25, S),
    E("&", 0x3D, S),
    E("^", 0x36, S),
    E("}", 0x5B, S),
    // Function keys.
    E("F1", 0x05),
    E("F2", 0x06),
    E("F3", 0x04),
    E("F4", 0x0C),
    E("F5", 0x03),
    E("F6", 0x0B),
    E("F7", 0x83),
    E("F8", 0x0A),
    E("F9", 0x01),
    E("F10", 0x09),
    E("F11", 0x78),
    E("F12", 0x07),
    // Cursor keys, by name and by arrow glyph.
    E("Left", 0x6B, X),
    E("Right", 0x74, X),
    E(kLeftArrowName, 0x6B, X),
    E(kRightArrowName, 0x74, X),
    E(kUpArrowName, 0x75, X),
    E(kDownArrowName, 0x72, X),
    E("Up", 0x75, X),
    E("Down", 0x72, X),
    // Keypad.
    E("Pad 0", 0x70),
    E("Pad 1", 0x69),
    E("Pad 2", 0x72),
    E("Pad 3", 0x7A),
    E("Pad 4", 0x6B),
    E("Pad 5", 0x73),
    E("Pad 6", 0x74),
    E("Pad 7", 0x6C),
    E("Pad 8", 0x75),
    E("Pad 9", 0x7D),
    E("Pad .", 0x71),
    E("Pad +", 0x79),
    E("Pad -", 0x7B),
    E("Pad *", 0x7C),
    E("Pad /", 0x4A, X),
    E(kPadEnterName, 0x5A, X),
    // Special functions of the keyboard.
    E("Func", 0xAA, F),
    E("Func1", 0xAA, F),
    E("Func2", 0xBB, F),
    E("PrtScr", 0x02, F),
    E("Pause", 0x01, F),
    E("NumLock", 0x77),
    E("Func", 0xAA, F),
    E("Delay", 0x0A, 0xAB),
    E("Func1Tgl", 0xDD, F),
    E("Open", 0xCC, F),
    kEnd,
};
static_assert(kMain.size() == kKeyNameRows + 1);

constexpr std::array kUk = {
    E("\\", 0x61),   E("\x7C", 0x61, S), E("#", 0x5D),     E("\x9C", 0x26, S),
    E("~", 0x5D, S), E("@", 0x52, S),    E("\"", 0x1E, S), kEnd,
};

constexpr std::array kSpain = {
    E("\"", 0x1E, S),
    E("\xA7", 0x0E),
    E("\xA6", 0x0E, S),
    E("\xFA", 0x26, S),
    E("=", 0x45, S),
    E("'", 0x4E),
    E("?", 0x4E, S),
    E("\xAD", 0x55),
    E("\xA8", 0x55, S),
    E("\x87", 0x5D),
    E("\x80", 0x5D, S),
    E("\x60", 0x54),
    E("^", 0x54, S),
    E("+", 0x5B),
    E("*", 0x5B, S),
    E("\xA4", 0x4C),
    E("\xA5", 0x4C, S),
    E("\xEF", 0x52),
    E("\xF9", 0x52, S),
    E(",", 0x41),
    E(";", 0x41, S),
    E(".", 0x49),
    E(":", 0x49, S),
    E("-", 0x4A),
    E("_", 0x4A, S),
    E("(", 0x3E, S),
    E("/", 0x3D, S),
    E("&", 0x36, S),
    E("<", 0x61),
    E(">", 0x61, S),
    kEnd,
};

constexpr std::array kItaly = {
    E("\"", 0x1E, S),
    E("\\", 0x0E),
    E("\x7C", 0x0E, S),
    E("=", 0x45, S),
    E("\x9C", 0x26, S),
    E("'", 0x4E),
    E("?", 0x4E, S),
    E("\x8D", 0x55),
    E("^", 0x55, S),
    E("\x97", 0x5D),
    E("\x15", 0x5D, S),
    E("\x8A", 0x54),
    E("\x82", 0x54, S),
    E("+", 0x5B),
    E("*", 0x5B, S),
    E("\x95", 0x4C),
    E("\x87", 0x4C, S),
    E("\x85", 0x52),
    E("\xF8", 0x52, S),
    E(",", 0x41),
    E(";", 0x41, S),
    E(".", 0x49),
    E(":", 0x49, S),
    E("-", 0x4A),
    E("_", 0x4A, S),
    E("(", 0x3E, S),
    E("/", 0x3D, S),
    E("&", 0x36, S),
    E("<", 0x61),
    E(">", 0x61, S),
    kEnd,
};

constexpr std::array kGermany = {
    E("\"", 0x1E, S), E("^", 0x0E),    E("\xF8", 0x0E, S), E("=", 0x45, S),
    E("\xE1", 0x4E),  E("?", 0x4E, S), E("'", 0x55),       E("\x60", 0x55, S),
    E("#", 0x5D),     E("'", 0x5D, S), E("\x9A", 0x54),    E("+", 0x5B),
    E("*", 0x5B, S),  E("\x99", 0x4C), E("\x8E", 0x52),    E(",", 0x41),
    E(";", 0x41, S),  E(".", 0x49),    E(":", 0x49, S),    E("-", 0x4A),
    E("_", 0x4A, S),  E("(", 0x3E, S), E("/", 0x3D, S),    E("&", 0x36, S),
    E("<", 0x61),     E(">", 0x61, S), E("z", 0x35),       kEnd,
};

constexpr std::array kFrance = {
    E("\xFD", 0x0E), E("\xFC", 0x0E, S), E("&", 0x16),       E("1", 0x16, S),    E("\x82", 0x1E),
    E("2", 0x1E, S), E("\"", 0x26),      E("3", 0x26, S),    E("'", 0x25),       E("4", 0x25, S),
    E("(", 0x2E),    E("5", 0x2E, S),    E("-", 0x36),       E("6", 0x36, S),    E("\x8A", 0x3D),
    E("7", 0x3D, S), E("_", 0x3E),       E("8", 0x3E, S),    E("\x87", 0x46),    E("9", 0x46, S),
    E("\x85", 0x45), E("0", 0x45, S),    E("*", 0x5D),       E("\xE6", 0x5D, S), E("a", 0x15),
    E("z", 0x1D),    E("^", 0x54),       E("\xF9", 0x54, S), E("$", 0x5B),       E("\x9C", 0x5B, S),
    E("q", 0x1C),    E("\x97", 0x52),    E("%", 0x52, S),    E("m", 0x4C),       E("w", 0x1A),
    E(",", 0x3A),    E("$", 0x3A, S),    E(";", 0x41),       E(".", 0x41, S),    E(":", 0x49),
    E("/", 0x49, S), E("!", 0x4A),       E("<", 0x61),       E(">", 0x61, S),    kEnd,
};

constexpr std::array kBelgium = {
    E("\xFD", 0x0E), E("\xFC", 0x0E, S), E("&", 0x16),       E("1", 0x16, S),    E("\x82", 0x1E),
    E("2", 0x1E, S), E("\"", 0x26),      E("3", 0x26, S),    E("'", 0x25),       E("4", 0x25, S),
    E("(", 0x2E),    E("5", 0x2E, S),    E("\xF5", 0x36),    E("6", 0x36, S),    E("\x8A", 0x3D),
    E("7", 0x3D, S), E("!", 0x3E),       E("8", 0x3E, S),    E("\x87", 0x46),    E("9", 0x46, S),
    E("\x85", 0x45), E("0", 0x45, S),    E(")", 0x4E),       E("\xF8", 0x4E, S), E("-", 0x55),
    E("_", 0x55, S), E("\xE6", 0x5D),    E("\x9C", 0x5D, S), E("a", 0x15),       E("z", 0x1D),
    E("^", 0x54),    E("\xF9", 0x54, S), E("$", 0x5B),       E("*", 0x5B, S),    E("q", 0x1C),
    E("\x97", 0x52), E("%", 0x52, S),    E("m", 0x4C),       E("w", 0x1A),       E(",", 0x3A),
    E("?", 0x3A, S), E(";", 0x41),       E(".", 0x41, S),    E(":", 0x49),       E("/", 0x49, S),
    E("=", 0x4A),    E("+", 0x4A, S),    E("<", 0x61),       E(">", 0x61, S),    kEnd,
};

constexpr std::array kSwitzerland = {
    E("\xF5", 0x0E),
    E("\xF8", 0x0E, S),
    E("1", 0x16),
    E("+", 0x16, S),
    E("2", 0x1E),
    E("\"", 0x1E, S),
    E("3", 0x26),
    E("*", 0x26, S),
    E("4", 0x25),
    E("\x87", 0x25, S),
    E("5", 0x2E),
    E("%", 0x2E, S),
    E("6", 0x36),
    E("&", 0x36, S),
    E("7", 0x3D),
    E("/", 0x3D, S),
    E("8", 0x3E),
    E("(", 0x3E, S),
    E("9", 0x46),
    E(")", 0x46, S),
    E("0", 0x45),
    E("=", 0x45, S),
    E("'", 0x4E),
    E("?", 0x4E, S),
    E("^", 0x55),
    E("\x60", 0x55, S),
    E("$", 0x5D),
    E("\x9C", 0x5D, S),
    E("z", 0x35),
    E("\x81", 0x54),
    E("\x8A", 0x54, S),
    E("\xF9", 0x5B),
    E("!", 0x5B, S),
    E("\x94", 0x4C),
    E("\x82", 0x4C, S),
    E("\x84", 0x52),
    E("\x85", 0x52, S),
    E("y", 0x1A),
    E(",", 0x3A),
    E(";", 0x3A, S),
    E(".", 0x41),
    E(":", 0x41, S),
    E("-", 0x49),
    E("_", 0x49, S),
    E("<", 0x61),
    E(">", 0x61, S),
    kEnd,
};

constexpr std::array kPolish = {
    E("z", 0x35),
    E("y", 0x1A),
    E("-", 0x4A),
    E("_", 0x4A, S),
    E("\xA5", 0x52),
    E("\xA9", 0x52, S),
    E("\x88", 0x4C),
    E("\x9D", 0x4C, S),
    E("\xBE", 0x54),
    E("\xE4", 0x54, S),
    E("\x98", 0x5B),
    E("\x86", 0x5B, S),
    E("+", 0x4E),
    E("?", 0x4E, S),
    E("'", 0x55),
    E("*", 0x55, S),
    E("\xA2", 0x5D),
    E("\xAB", 0x5D, S),
    E("\"", 0x1E, S),
    E("\xCF", 0x25, S),
    E("&", 0x36, S),
    E("/", 0x3D, S),
    E("=", 0x45, S),
    E("(", 0x3E, S),
    E(")", 0x46, S),
    E("\xF2", 0x0E),
    E("\xFA", 0x0E, S),
    E("<", 0x61),
    E(">", 0x61, S),
    E("MacKey", 0x0E),
    kEnd,
};

static_assert(kUk.size() == 8 && kSpain.size() == 31 && kItaly.size() == 31 &&
              kGermany.size() == 28 && kFrance.size() == 45 && kBelgium.size() == 50 &&
              kSwitzerland.size() == 47 && kPolish.size() == 31);

}  // namespace

std::span<const KeyNameEntry> keyNameTable() {
    return kMain;
}

std::span<const KeyNameEntry> nationalKeyTable(std::uint16_t language) {
    switch (language) {
        case 1:
            return kUk;
        case 2:
            return kSpain;
        case 3:
            return kItaly;
        case 4:
            return kGermany;
        case 5:
            return kFrance;
        case 6:
            return kBelgium;
        case 7:
            return kSwitzerland;
        case 8:
            return kPolish;
        default:
            return {};
    }
}

}  // namespace talvo
