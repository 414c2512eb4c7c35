/*
 * Translates between three forms of a key: the set 2 code a programmable keyboard holds, the
 * keystroke word a PC program reads, and the name people see. Going forward, pcKeystroke sorts a
 * code into lone modifier, named key, keypad key or character and takes the first class that
 * claims it. Going back, keyCodeName proposes names from the tables and accepts one only when
 * nameToKeyCode returns the same code. sameKeystroke and keystrokeToken work on finished words,
 * and nothing here keeps state between calls.
 */
#include "keys/pc_keystrokes.h"

#include "core/strings.h"
#include "keys/keystroke_names.h"
#include "platform/key_words.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

// Has to stay equal to kShiftKeystroke: capturedKeyName recognises the words built here by that
// high byte.
constexpr std::uint16_t kPseudo = 0xFF00;

// Bytes from 80h up count as printable, so the national letters of CP437 pass. The unsigned
// parameter matters, because a negative char would fail the first test.
bool printable(unsigned char c) {
    return c >= 0x20 && c != 0x7F;
}

// Keys of scan code set 2 that type no character, by key byte and extended bit.
struct NamedSet2 {
    std::uint8_t key;
    bool extended;
    NamedKey named;
};
// Both key byte and extended bit must match: 5Ah is Enter without the bit and keypad Enter with
// it. The editing keys are listed only as extended; their bare bytes belong to kPadKeys.
constexpr NamedSet2 kNamedKeys[] = {
    {0x76, false, NamedKey::esc},       {0x0D, false, NamedKey::tab},
    {0x66, false, NamedKey::backspace}, {0x5A, false, NamedKey::enter},
    {0x5A, true, NamedKey::padEnter},   {0x05, false, NamedKey::f1},
    {0x06, false, NamedKey::f2},        {0x04, false, NamedKey::f3},
    {0x0C, false, NamedKey::f4},        {0x03, false, NamedKey::f5},
    {0x0B, false, NamedKey::f6},        {0x83, false, NamedKey::f7},
    {0x0A, false, NamedKey::f8},        {0x01, false, NamedKey::f9},
    {0x09, false, NamedKey::f10},       {0x78, false, NamedKey::f11},
    {0x07, false, NamedKey::f12},       {0x71, true, NamedKey::del},
    {0x70, true, NamedKey::ins},        {0x69, true, NamedKey::end},
    {0x6C, true, NamedKey::home},       {0x7A, true, NamedKey::pgDn},
    {0x7D, true, NamedKey::pgUp},       {0x6B, true, NamedKey::left},
    {0x74, true, NamedKey::right},      {0x75, true, NamedKey::up},
    {0x72, true, NamedKey::down},       {0x4A, true, NamedKey::padSlash},
};

// The numeric keypad by key byte (not extended): the final byte of its application-keypad
// sequence, which finds its row of the key-word table.
struct PadSet2 {
    std::uint8_t key;
    char ss3;
};
constexpr PadSet2 kPadKeys[] = {
    {0x70, 'p'}, {0x69, 'q'}, {0x72, 'r'}, {0x7A, 's'}, {0x6B, 't'}, {0x73, 'u'}, {0x74, 'v'},
    {0x6C, 'w'}, {0x75, 'x'}, {0x7D, 'y'}, {0x71, 'n'}, {0x79, 'k'}, {0x7B, 'm'}, {0x7C, 'j'},
};

// Shift, Ctrl, Alt and the lock keys typed alone, as the key capture reports them.
std::optional<std::uint16_t> loneKey(std::uint8_t key, bool extended) {
    switch (key) {
        case 0x12:
            return kPseudo | kPseudoLeftShift;
        case 0x59:
            return kPseudo | kPseudoRightShift;
        case 0x14:
            // 14h without the extended bit gives FF44h, which shiftKeystrokeName reads as LCtrl;
            // with the bit it gives FF04h, read as RCtrl. Alt works the same way.
            return kPseudo | kPseudoCtrl | (extended ? 0 : kPseudoLeftCtrl);
        case 0x11:
            return kPseudo | kPseudoAlt | (extended ? 0 : kPseudoLeftAlt);
        case 0x77:
            return kPseudo | kPseudoNumLock;
        case 0x7E:
            return kPseudo | kPseudoScrollLock;
        default:
            return std::nullopt;
    }
}

// Includes 58h (Caps Lock), for which loneKey has no case. The code therefore ends there as
// nullopt and doesn't go on to the character lookup.
bool isLoneKey(std::uint8_t key) {
    return key == 0x12 || key == 0x59 || key == 0x14 || key == 0x11 || key == 0x77 || key == 0x7E ||
           key == 0x58;
}

// The single character a table entry of this key and flag byte names, national table first.
std::optional<unsigned char> tableCharacter(std::uint8_t key, std::uint8_t flags,
                                            KeyboardLanguage layout) {
    // The first match wins, so a national entry hides the main table's entry for the same key.
    // Flags are compared whole: an entry with further bits set doesn't count as the plain or
    // shifted character.
    for (std::span<const KeyNameEntry> table : {nationalKeyTable(layout), keyNameTable()}) {
        for (const KeyNameEntry& e : table) {
            if (e.length == 1 && e.key == key && e.flags == flags &&
                printable(static_cast<unsigned char>(e.name[0])))
                return static_cast<unsigned char>(e.name[0]);
        }
    }
    return std::nullopt;
}

// The character a key types on a PC of this layout, with or without Shift.
std::optional<unsigned char> keyCharacter(std::uint8_t key, bool shifted, KeyboardLanguage layout) {
    if (!shifted) return tableCharacter(key, 0, layout);
    // A shifted entry in the tables wins. Without one, Shift can only capitalise: a key whose
    // plain character is "a" gives "A", while a character with no capital gives nullopt, not its
    // unshifted self.
    if (auto c = tableCharacter(key, kFlagShift, layout)) return c;
    const auto plain = tableCharacter(key, 0, layout);
    if (!plain) return std::nullopt;
    const unsigned char upper = upCaseNational(*plain);
    if (upper == *plain) return std::nullopt;
    return upper;
}

// Keeps just Shift, Alt and Ctrl; pcKeystroke reads the extended bit separately.
std::uint8_t modifiers(std::uint8_t flags) {
    std::uint8_t mods = 0;
    if (flags & kFlagShift) mods |= kModShift;
    if (flags & kFlagAlt) mods |= kModAlt;
    if (flags & kFlagCtrl) mods |= kModCtrl;
    return mods;
}

// Names preferred where the key-name tables give one code several names: the word names, and
// the left-hand modifiers that pair with RCtrl, RAlt and RShft.
struct PreferredName {
    std::uint8_t key, flags;
    std::string_view name;
};
constexpr PreferredName kPreferredNames[] = {
    {0x29, 0x00, "Spc"},   {0x5A, 0x00, "Enter"}, {0x75, 0x20, "Up"},    {0x72, 0x20, "Down"},
    {0x6B, 0x20, "Left"},  {0x74, 0x20, "Right"}, {0x14, 0x00, "LCtrl"}, {0x11, 0x00, "LAlt"},
    {0x12, 0x00, "LShft"}, {0xAA, 0x80, "Func1"},
};

// A name without prefix: a preferred name, then the tables' entries of exactly this code.
std::string plainName(KeyCode code, KeyboardLanguage language) {
    // A name found under this code may still mean another key in this language, since the national
    // table can claim it. Looking the name up again is what guarantees the round trip, for the
    // preferred names as well.
    const auto fits = [&](std::string_view name) { return nameToKeyCode(name, language) == code; };
    for (const PreferredName& p : kPreferredNames) {
        if (p.key == code.key && p.flags == code.flags && fits(p.name)) return std::string(p.name);
    }
    for (std::span<const KeyNameEntry> table : {nationalKeyTable(language), keyNameTable()}) {
        for (const KeyNameEntry& e : table) {
            if (e.length == 0 || e.key != code.key || e.flags != code.flags) continue;
            if (fits(e.nameView())) return std::string(e.nameView());
        }
    }
    return {};
}

bool isSmallLetter(std::string_view name) {
    return name.size() == 1 && upCaseNational(static_cast<unsigned char>(name[0])) !=
                                   static_cast<unsigned char>(name[0]);
}

// Reads name[0] unchecked, so the name must not be empty; the callers make sure of that by testing
// isSmallLetter first.
std::string upper(std::string_view name) {
    return std::string(1, static_cast<char>(upCaseNational(static_cast<unsigned char>(name[0]))));
}

}  // namespace

std::optional<std::uint16_t> pcKeystroke(KeyCode code, KeyboardLanguage layout) {
    if (code.isNone() || code.isDelay() || (code.flags & kFlagSpecial)) return std::nullopt;
    const bool extended = (code.flags & kFlagExtended) != 0;
    const std::uint8_t mods = modifiers(code.flags);
    // Comes before the tables and ignores other modifier bits: a modifier or lock key is reported
    // as itself whatever flags accompany it.
    if (isLoneKey(code.key)) return loneKey(code.key, extended);
    for (const NamedSet2& n : kNamedKeys) {
        if (n.key != code.key || n.extended != extended) continue;
        // A matching row settles the result. A zero word means this key gives nothing with these
        // modifiers, and it becomes nullopt without trying the keypad or the characters.
        const std::uint16_t w = namedKeyCode(n.named, mods);
        return w ? std::optional<std::uint16_t>(w) : std::nullopt;
    }
    // Without the extended bit the editing keys' bytes are the keypad's (a prefix takes the
    // bit away: ALTLeft is 6Bh 08h, Alt with keypad 4, which the PC takes as Alt-Left).
    if (!extended) {
        for (const PadSet2& p : kPadKeys) {
            if (p.key != code.key) continue;
            const PadKey* pad = keypadKeyBySs3(p.ss3, false);
            const std::uint16_t w = pad ? keypadKeyCode(*pad, mods, true) : 0;
            return w ? std::optional<std::uint16_t>(w) : std::nullopt;
        }
    }
    const auto c = keyCharacter(code.key, (code.flags & kFlagShift) != 0, layout);
    if (!c) return std::nullopt;
    // Shift has already been used to choose the character, so it is taken out here and not applied
    // twice. Ctrl and Alt still have to act on the character.
    const std::uint16_t w = charKeyCode(*c, static_cast<std::uint8_t>(mods & ~kModShift));
    return w ? std::optional<std::uint16_t>(w) : std::nullopt;
}

std::optional<std::uint16_t> expectedKeystroke(std::string_view token, KeyboardLanguage language) {
    // A single printable character skips the key tables, so its expected word doesn't depend on
    // the layout. For other tokens the same language both finds the code and serves as the PC's
    // layout.
    if (token.size() == 1 && printable(static_cast<unsigned char>(token[0])))
        return charKeyCode(static_cast<unsigned char>(token[0]), 0);
    return pcKeystroke(nameToKeyCode(token, language), language);
}

namespace {

bool keypadScan(std::uint8_t scan) {
    return (scan >= 0x47 && scan <= 0x53) || scan == 0x37 || scan == 0xE0;
}

// The grey editing keys carry E0h as their character where the older form has 00h. With 4BE0h
// reduced to 4B00h, the two forms of Left compare equal.
std::uint16_t greyAsPlain(std::uint16_t word) {
    return (word & 0xFF) == 0xE0 ? static_cast<std::uint16_t>(word & 0xFF00) : word;
}

}  // namespace

bool sameKeystroke(std::uint16_t expected, std::uint16_t typed) {
    expected = greyAsPlain(expected);
    typed = greyAsPlain(typed);
    if (expected == typed) return true;
    // Pseudo-keystrokes match only when identical, which was tested above. Past this point their
    // flag bytes would be compared as if they were characters.
    if ((expected & 0xFF00) == kPseudo || (typed & 0xFF00) == kPseudo) return false;
    const auto se = static_cast<std::uint8_t>(expected >> 8);
    const auto st = static_cast<std::uint8_t>(typed >> 8);
    const auto ce = static_cast<unsigned char>(expected & 0xFF);
    const auto ct = static_cast<unsigned char>(typed & 0xFF);
    // Keypad 4 matches as 4B34h or 4B00h, because only the scan code counts. Scan E0h is shared by
    // keypad Enter (E00Dh) and keypad slash (E02Fh), so there the character must match too. One
    // keypad scan is enough to enter this branch, so keypad * (372Ah) doesn't match a * typed as
    // 092Ah.
    if (keypadScan(se) || keypadScan(st)) return se == st && (se != 0xE0 || ce == ct);
    // 1E61h and 1061h are both "a" and match despite their scan codes. Control characters and
    // extended keys are not printable, so they match only as equal words.
    return printable(ce) && printable(ct) && ce == ct;
}

std::string keyCodeName(KeyCode code, KeyboardLanguage language) {
    if (code.isNone()) return {};
    if (code.isDelay()) return "Delay";
    if (std::string name = plainName(code, language); !name.empty()) return name;
    const auto fits = [&](std::string_view name) { return nameToKeyCode(name, language) == code; };
    // Tried only when Shift is the sole flag. The capital is built from the key's unshifted name,
    // since the tables may hold no entry for it.
    if (code.flags == kFlagShift) {
        const std::string small = plainName({code.key, 0}, language);
        if (isSmallLetter(small) && fits(upper(small))) return upper(small);
    }
    struct Prefix {
        std::string_view text;
        std::uint8_t bit;
    };
    // Removes one modifier, names what is left and puts the prefix in front. A code with two
    // modifiers gets a name only if the tables name the key with one of them still set.
    for (const Prefix& p : {Prefix{"Alt", kFlagAlt}, Prefix{"^", kFlagCtrl},
                            Prefix{"Sh", kFlagShift}, Prefix{"#", kFlagHash}}) {
        if (!(code.flags & p.bit)) continue;
        const auto rest = static_cast<std::uint8_t>(code.flags & ~p.bit);
        // A prefix drops the extended bit, so the base key may have had it. For 6Bh with Alt, the
        // second try finds Left and offers AltLeft.
        for (std::uint8_t flags : {rest, static_cast<std::uint8_t>(rest | kFlagExtended)}) {
            const std::string base = plainName({code.key, flags}, language);
            if (base.empty()) continue;
            // A letter after Alt or Ctrl as the key capture names it: AltX, ^A.
            if (p.bit != kFlagHash && isSmallLetter(base)) {
                std::string name = std::string(p.text) + upper(base);
                if (fits(name)) return name;
            }
            std::string name = std::string(p.text) + base;
            if (fits(name)) return name;
        }
    }
    return {};
}

// An empty name would come out as "[]", so an empty result of keyCodeName has to be caught before
// it gets here.
std::string bracketToken(std::string_view name) {
    if (name == "[") return "[[";
    if (name.size() == 1) return std::string(name);
    return "[" + std::string(name) + "]";
}

std::string keystrokeToken(std::uint16_t word) {
    const auto scan = static_cast<std::uint8_t>(word >> 8);
    const auto c = static_cast<char>(word & 0xFF);
    // Pseudo-keystrokes must skip these tests: Num Lock is FF20h, and its low byte would pass for
    // a blank.
    if ((word & 0xFF00) != kPseudo) {
        if (scan >= 0x47 && scan <= 0x53 && ((c >= '0' && c <= '9') || c == '.'))
            return std::string("Pad ") + c;
        if (word == 0x372A) return "Pad *";
        if (word == 0x4A2D) return "Pad -";
        if (word == 0x4E2B) return "Pad +";
        if (word == 0xE02F) return "Pad /";
        // Without this case E00Dh would be named "^M", as capturedKeyName knows Enter only as
        // 1C0Dh.
        if (word == 0xE00D) return std::string(kPadEnterName);
        if ((word & 0xFF) == ' ') return " ";  // as text shows it
    }
    std::string name = capturedKeyName(word, false);
    struct Word {
        std::string_view glyph, word;
    };
    // capturedKeyName has put in the glyph names of the key table; this turns them back into
    // words, so 4800h reads "Up".
    for (const Word& w :
         {Word{kEnterArrowName, "Enter"}, Word{kUpArrowName, "Up"}, Word{kDownArrowName, "Down"},
          Word{kLeftArrowName, "Left"}, Word{kRightArrowName, "Right"}}) {
        if (name == w.glyph) return std::string(w.word);
    }
    return name;
}

}  // namespace talvo
