#include "keys/keystroke_names.h"

#include <array>
#include <string_view>

#include "keys/key_name_table.h"

namespace talvo {
namespace {

// Names of the extended keys by scan code; "?" marks a scan code no key gives.
// clang-format off
constexpr std::array<std::string_view, 0xA6> kExtendedKeys = {
    // 00h
    "^Break", "AltEsc", "AltSpc", "^@", "^Ins", "ShIns", "^Del", "ShDel",
    // 08h
    "AltBkSp", "?", "?", "?", "?", "?", "AltBkSp", "ShTab",
    // 10h
    "AltQ", "AltW", "AltE", "AltR", "AltT", "AltY", "AltU", "AltI",
    // 18h
    "AltO", "AltP", "Alt[", "Alt]", "AltEnter", "Ctrl", "AltA", "AltS",
    // 20h
    "AltD", "AltF", "AltG", "AltH", "AltJ", "AltK", "AltL", "Alt;",
    // 28h
    "Alt'", "Alt`", "LShift", "Alt\\", "AltZ", "AltX", "AltC", "AltV",
    // 30h
    "AltB", "AltN", "AltM", "Alt,", "Alt.", "Alt/", "RShift", "AltPad *",
    // 38h
    "Alt", "Space", "CapLock", "F1", "F2", "F3", "F4", "F5",
    // 40h
    "F6", "F7", "F8", "F9", "F10", "NumLock", "ScrLock", "Home",
    // 48h
    "Up", "PgUp", "AltPad -", "Left", "Center", "Right", "AltPad +", "End",
    // 50h
    "Down", "PgDn", "Ins", "Del", "ShF1", "ShF2", "ShF3", "ShF4",
    // 58h
    "ShF5", "ShF6", "ShF7", "ShF8", "ShF9", "ShF10", "^F1", "^F2",
    // 60h
    "^F3", "^F4", "^F5", "^F6", "^F7", "^F8", "^F9", "^F10",
    // 68h
    "AltF1", "AltF2", "AltF3", "AltF4", "AltF5", "AltF6", "AltF7", "AltF8",
    // 70h
    "AltF9", "AltF10", "^PrtSc", "^Left", "^Right", "^End", "^PgDn", "^Home",
    // 78h
    "Alt1", "Alt2", "Alt3", "Alt4", "Alt5", "Alt6", "Alt7", "Alt8",
    // 80h
    "Alt9", "Alt0", "Alt-", "Alt=", "^PgUp", "F11", "F12", "ShF11",
    // 88h
    "ShF12", "^F11", "^F12", "AltF11", "AltF12", "^Up", "^Minus", "^Center",
    // 90h
    "^Plus", "^Down", "^Ins", "^Del", "^Tab", "^Pad /", "^Pad *", "AltHome",
    // 98h
    "AltUp", "AltPgUp", "?", "AltLeft", "AltCenter", "AltRight", "?", "AltEnd",
    // A0h
    "AltDown", "AltPgDn", "AltIns", "AltDel", "AltPad /", "AltTab",
};
// clang-format on
constexpr std::uint8_t kOutOfListScan = 0x02;  // what a scan code past the list is named as

// Control-character keystrokes with names of their own.
struct ControlName {
    std::uint16_t word;
    std::string_view name;
};
constexpr ControlName kControlNames[] = {
    {0x011B, "<Esc>"},     // Esc
    {0x0E08, "<BkSp>"},    // Backspace
    {0x0F09, "<Tab>"},     // Tab
    {0x1C0A, "<^Enter>"},  // Ctrl-Enter
    {0x1C0D, "<Enter>"},   // Enter
};

constexpr std::uint8_t kExtendedChar = 0x00;
constexpr std::uint8_t kGreyKeyChar = 0xE0;
constexpr std::uint8_t kDeleteChar = 0x7F;
constexpr std::uint8_t kLastControlChar = 0x1F;
constexpr std::uint8_t kCaretOffset = 0x40;  // 01h is written ^A

// Bracket-free names replaced by the glyph names of the key name table.
struct GlyphName {
    std::string_view plain;
    std::string_view glyph;
};
constexpr GlyphName kGlyphNames[] = {
    {"Up", kUpArrowName},       {"Down", kDownArrowName},   {"Left", kLeftArrowName},
    {"Right", kRightArrowName}, {"Enter", kEnterArrowName}, {" ", kSpaceName},
};

// The name of a shift pseudo-keystroke; empty when its flags name no key.
std::string_view shiftKeystrokeName(std::uint8_t f) {
    if (f & kPseudoScrollLock) return "ScrLock";
    if (f & kPseudoRightShift) return "RShft";
    if (f & kPseudoLeftShift) return "LShft";
    if (f & kPseudoCtrl) return (f & kPseudoLeftCtrl) ? "LCtrl" : "RCtrl";
    if (f & kPseudoAlt) return (f & kPseudoLeftAlt) ? "LAlt" : "RAlt";
    if (f & kPseudoNumLock) return "Num";
    if (f & kPseudoLeftCtrl) return "LCtrl";
    if (f & kPseudoLeftAlt) return "LAlt";
    return {};
}

}  // namespace

std::string extendedKeyName(std::uint8_t scan) {
    return std::string(kExtendedKeys[scan < kExtendedKeys.size() ? scan : kOutOfListScan]);
}

KeystrokeName keystrokeName(std::uint16_t word) {
    const auto c = static_cast<std::uint8_t>(word & 0xFF);
    const auto scan = static_cast<std::uint8_t>(word >> 8);
    if (c == kExtendedChar || c == kGreyKeyChar) return {"<" + extendedKeyName(scan) + ">"};
    if (c <= kLastControlChar) {
        for (const ControlName& n : kControlNames) {
            if (n.word == word) return {std::string(n.name)};
        }
        return {std::string("<^") + static_cast<char>(c + kCaretOffset) + ">"};
    }
    if (c == kDeleteChar) return {"<^BkSp>"};
    if (c == 0xFF) return {"<#255>"};
    return {std::string(1, static_cast<char>(c)), false};
}

std::string capturedKeyName(std::uint16_t word, bool keepBrackets) {
    if (isShiftKeystroke(word)) {
        const std::string_view n = shiftKeystrokeName(static_cast<std::uint8_t>(word & 0xFF));
        if (!n.empty()) return std::string(n);
    }
    const std::string full = keystrokeName(word).name;
    if (keepBrackets) return full;
    std::string_view name = full;
    if (name.size() > 1 && name.front() == '<') {
        name.remove_prefix(1);
        if (!name.empty() && name.back() == '>') name.remove_suffix(1);
    }
    for (const GlyphName& g : kGlyphNames) {
        if (name == g.plain) return std::string(g.glyph);
    }
    return std::string(name);
}

}  // namespace talvo
