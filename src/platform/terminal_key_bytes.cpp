/*
 * Finds the bytes for a keystroke word by trying the tables in turn: keypad words, plain keys,
 * Shift-Tab, the cursor and function keys with one modifier or none, then Alt with a plain key. A
 * word that none of them claims is sent by its low byte, as a control code or a character; when
 * that byte is 0, the Alt characters are searched for one that gives the word. The first match
 * wins, so the order of the steps matters.
 */
#include "platform/terminal_key_bytes.h"

#include "platform/cp437.h"
#include "platform/key_words.h"

namespace talvo {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kSs3 = "\x1bO";

struct Sequence {
    NamedKey key;
    const char* plain;  // without modifiers
    const char* head;   // with modifiers: head + ";" + modifier number + tail
    const char* tail;
};
constexpr Sequence kSequences[] = {
    {NamedKey::f1, "\x1bOP", "\x1b[1", "P"},     {NamedKey::f2, "\x1bOQ", "\x1b[1", "Q"},
    {NamedKey::f3, "\x1bOR", "\x1b[1", "R"},     {NamedKey::f4, "\x1bOS", "\x1b[1", "S"},
    {NamedKey::f5, "\x1b[15~", "\x1b[15", "~"},  {NamedKey::f6, "\x1b[17~", "\x1b[17", "~"},
    {NamedKey::f7, "\x1b[18~", "\x1b[18", "~"},  {NamedKey::f8, "\x1b[19~", "\x1b[19", "~"},
    {NamedKey::f9, "\x1b[20~", "\x1b[20", "~"},  {NamedKey::f10, "\x1b[21~", "\x1b[21", "~"},
    {NamedKey::f11, "\x1b[23~", "\x1b[23", "~"}, {NamedKey::f12, "\x1b[24~", "\x1b[24", "~"},
    {NamedKey::home, "\x1b[H", "\x1b[1", "H"},   {NamedKey::end, "\x1b[F", "\x1b[1", "F"},
    {NamedKey::up, "\x1b[A", "\x1b[1", "A"},     {NamedKey::down, "\x1b[B", "\x1b[1", "B"},
    {NamedKey::right, "\x1b[C", "\x1b[1", "C"},  {NamedKey::left, "\x1b[D", "\x1b[1", "D"},
    {NamedKey::center, "\x1b[E", "\x1b[1", "E"}, {NamedKey::ins, "\x1b[2~", "\x1b[2", "~"},
    {NamedKey::del, "\x1b[3~", "\x1b[3", "~"},   {NamedKey::pgUp, "\x1b[5~", "\x1b[5", "~"},
    {NamedKey::pgDn, "\x1b[6~", "\x1b[6", "~"},
};

// The keys whose words carry their character: sent as that character.
struct PlainKey {
    NamedKey key;
    const char* bytes;
};
constexpr PlainKey kPlainKeys[] = {
    {NamedKey::enter, "\r"},
    {NamedKey::esc, "\x1b"},
    {NamedKey::tab, "\t"},
    {NamedKey::backspace, "\x7f"},
};

// The keypad's application-mode finals: digits 0 to 9, '.', and the operator keys.
struct PadFinal {
    std::uint16_t word;
    char final;
};
constexpr PadFinal kPadFinals[] = {
    {0x5230, 'p'}, {0x4F31, 'q'}, {0x5032, 'r'}, {0x5133, 's'}, {0x4B34, 't'}, {0x4C35, 'u'},
    {0x4D36, 'v'}, {0x4737, 'w'}, {0x4838, 'x'}, {0x4939, 'y'}, {0x532E, 'n'}, {0x372A, 'j'},
    {0x4A2D, 'm'}, {0x4E2B, 'k'}, {0xE02F, 'o'}, {0xE00D, 'M'},
};

// Zero comes first, so a word that a modified key shares with a plain one is sent in the plain
// form. Combinations of modifiers are not tried.
constexpr std::uint8_t kModifierSets[] = {0, kModShift, kModCtrl, kModAlt};

// Shift adds 1, Alt 2 and Ctrl 4 to a base of 1, so Ctrl-F5 has the number 5 and goes out as Esc
// [15;5~.
int xtermModifier(std::uint8_t mods) {
    return 1 + ((mods & kModShift) ? 1 : 0) + ((mods & kModAlt) ? 2 : 0) +
           ((mods & kModCtrl) ? 4 : 0);
}

}  // namespace

std::string terminalKeyBytes(std::uint16_t word) {
    // Checked first, since further down the low byte of such a word could go out as a character.
    if ((word & 0xFF00) == 0xFF00) return {};
    // Must come before the character fallback, which could send 0x4F31 as a bare '1' and lose the
    // keypad; here it becomes Esc O q.
    for (const PadFinal& p : kPadFinals) {
        if (p.word == word) return std::string(kSs3) + p.final;
    }
    for (const PlainKey& p : kPlainKeys) {
        if (namedKeyCode(p.key, 0) == word) return p.bytes;
    }
    if (word == namedKeyCode(NamedKey::tab, kModShift)) return std::string(kCsi) + "Z";
    for (std::uint8_t mods : kModifierSets) {
        for (const Sequence& s : kSequences) {
            if (namedKeyCode(s.key, mods) != word) continue;
            if (mods == 0) return s.plain;
            return std::string(s.head) + ";" + std::to_string(xtermModifier(mods)) + s.tail;
        }
    }
    for (const PlainKey& p : kPlainKeys) {
        if (namedKeyCode(p.key, kModAlt) == word) return std::string("\x1b") + p.bytes;
    }
    const auto c = static_cast<unsigned char>(word & 0xFF);
    if (c == 0) {
        // Alt with a character key: Esc and the character.
        for (unsigned char ch = 0x20; ch < 0x7F; ++ch) {
            // Capitals come earlier in the range, so one that shares its word with the small
            // letter would be found first and sent in its place.
            if (ch >= 'A' && ch <= 'Z') continue;
            if (charKeyCode(ch, kModAlt) == word)
                return std::string("\x1b") + static_cast<char>(ch);
        }
        return {};
    }
    // The low byte is not 0 here. Control codes and DEL go out as they are; only the rest are
    // converted from code page 437.
    if (c < 0x20 || c == 0x7F) return std::string(1, static_cast<char>(c));
    return cp437::toUtf8(std::string(1, static_cast<char>(c)));
}

}  // namespace talvo
