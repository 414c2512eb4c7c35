// Names of PC keystrokes: any BIOS keystroke word in angle-bracket style ("<Esc>", "<F1>", "a"),
// and the key name a captured keystroke stands for, which a definition can hold.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

// The shift pseudo-keystrokes of the key capture: high byte FFh, the low byte holding which
// key went down. Bits 0 to 3 and the lock bits are those of the first shift-flag byte.
inline constexpr std::uint16_t kShiftKeystroke = 0xFF00;
inline constexpr std::uint8_t kPseudoRightShift = 0x01;
inline constexpr std::uint8_t kPseudoLeftShift = 0x02;
inline constexpr std::uint8_t kPseudoCtrl = 0x04;
inline constexpr std::uint8_t kPseudoAlt = 0x08;
inline constexpr std::uint8_t kPseudoScrollLock = 0x10;
inline constexpr std::uint8_t kPseudoNumLock = 0x20;
inline constexpr std::uint8_t kPseudoLeftCtrl = 0x40;  // with kPseudoCtrl: the left one
inline constexpr std::uint8_t kPseudoLeftAlt = 0x80;   // with kPseudoAlt: the left one
inline constexpr std::uint16_t kCapturedScrollLock = kShiftKeystroke | kPseudoScrollLock;
inline constexpr std::uint16_t kCapturedNumLock = kShiftKeystroke | kPseudoNumLock;

inline bool isShiftKeystroke(std::uint16_t word) {
    return (word & 0xFF00) == kShiftKeystroke;
}

struct KeystrokeName {
    std::string name;
    bool special = true;  // false only for a plain printable character
};

// The name of a keystroke word (scan code high, character low).
KeystrokeName keystrokeName(std::uint16_t word);

// The extended-key list name of a scan code (00h to A5h; any higher one is named as 02h).
std::string extendedKeyName(std::uint8_t scan);

// The name of a captured keystroke or shift pseudo-keystroke. With `keepBrackets` false the
// result is a key name of the key name table ("Esc", "F1", "AltF1", the arrow glyphs, "Spc");
// with it true the bracketed name is kept for display ("<Esc>").
std::string capturedKeyName(std::uint16_t word, bool keepBrackets);

}  // namespace talvo
