#include "legends/cap_name.h"

#include "core/strings.h"
#include "keys/key_code.h"
#include "platform/cp437.h"

namespace talvo {
namespace {

// The names printed for keys whose table name is not what their caps say. Every other key is
// printed by its table name (F1, Esc, Del, PgUp, PrtScr, Func2).
struct CapName {
    std::string_view tableName;
    std::string_view printed;
};
constexpr CapName kCapNames[] = {
    {"Enter", "\u25C4\u2500\u2518"},  // ◄─┘
    {"\x11\xC4\xD9", "\u25C4\u2500\u2518"},
    {"Pad \x11\xC4\xD9", "\u25C4\u2500\u2518"},
    {"Spc", "Space"},
    {" ", "Space"},
    {"\x11\xCD", "BkSp"},
    {"Up", "\u2191"},
    {"\x18", "\u2191"},
    {"Down", "\u2193"},
    {"\x19", "\u2193"},
    {"Left", "\u2190"},
    {"\x11\xC4", "\u2190"},
    {"Right", "\u2192"},
    {"\xC4\x10", "\u2192"},
    {"Caps", "Caps Lock"},
    {"Num", "Num Lock"},
    {"NumLock", "Num Lock"},
    {"ScrLock", "Scroll Lock"},
    {"Shft", "Shift"},
    {"LShft", "Shift"},
    {"RShft", "Shift"},
    {"LCtrl", "Ctrl"},
    {"RCtrl", "Ctrl"},
    {"LAlt", "Alt"},
    {"RAlt", "Alt"},
    {"Func", "Func1"},
};

// The keypad keys that type a character, and the character.
constexpr std::string_view kPadPrefix = "Pad ";
constexpr std::string_view kPadCharacters = "0123456789.+-*/";

constexpr std::string_view kDelayName = "Delay";

// The word a prefix modifier prints as; the # prefix prints nothing.
std::string_view modifierWord(std::uint8_t modifier) {
    switch (modifier) {
        case kFlagAlt:
            return "Alt";
        case kFlagShift:
            return "Shift";
        case kFlagCtrl:
            return "Ctrl";
        default:
            return {};
    }
}

// The table's own spelling of a key name (f1 is F1), national tables first.
std::string tableName(std::string_view base, KeyboardLanguage language) {
    const KeyNameEntry* e = keyNameEntry(base, language);
    if (e) return std::string(e->nameView());
    std::string lookup(base);
    if (lookup.size() == 1 && lookup[0] >= 'A' && lookup[0] <= 'Z') lookup[0] += 'a' - 'A';
    return lookup;
}

// A key name as its cap shows it: letters as capitals, the names of kCapNames as given there.
std::string capText(std::string_view name) {
    for (const CapName& c : kCapNames) {
        if (c.tableName == name) return std::string(c.printed);
    }
    if (name.size() == 1) {
        return cp437::toUtf8(
            std::string(1, static_cast<char>(upCaseNational(static_cast<unsigned char>(name[0])))));
    }
    return cp437::toUtf8(name);
}

}  // namespace

PrintedToken printedToken(std::string_view token, KeyboardLanguage language) {
    if (token.size() == 1 && token != "\x18" && token != "\x19") {
        // A character types itself (a capital letter is Shift and the letter: the capital).
        if (token == " ") return {TokenPrint::space, "Space"};
        return {TokenPrint::character, cp437::toUtf8(token)};
    }
    if (nameToKeyCode(token, language).isNone()) return {TokenPrint::key, cp437::toUtf8(token)};
    const KeyNameParts split = splitKeyName(token);
    const std::string name = tableName(split.base, language);
    if (const std::string_view word = modifierWord(split.modifier); !word.empty())
        return {TokenPrint::key, std::string(word) + " " + capText(name)};
    if (name == "Spc") return {TokenPrint::space, "Space"};
    if (name == kDelayName) return {TokenPrint::silent, std::string(kDelayName)};
    if (name.size() == kPadPrefix.size() + 1 && name.starts_with(kPadPrefix) &&
        kPadCharacters.find(name.back()) != std::string_view::npos) {
        return {TokenPrint::character, std::string(1, name.back())};
    }
    return {TokenPrint::key, capText(name)};
}

bool endsEntry(std::string_view token, KeyboardLanguage language) {
    static const KeyCode kEnter = nameToKeyCode("Enter", KeyboardLanguage::usa);
    static const KeyCode kPadEnter = nameToKeyCode("Pad \x11\xC4\xD9", KeyboardLanguage::usa);
    static const KeyCode kTab = nameToKeyCode("Tab", KeyboardLanguage::usa);
    const KeyCode code = nameToKeyCode(token, language);
    return code == kEnter || code == kPadEnter || code == kTab;
}

}  // namespace talvo
