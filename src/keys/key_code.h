// Key codes: a key byte (PS/2 scan-code-set-2 make code or a special code) and a flag byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/keyboard_language.h"
#include "keys/key_name_table.h"

namespace talvo {

// Flag byte bits.
inline constexpr std::uint8_t kFlagSpecial = 0x80;
inline constexpr std::uint8_t kFlagHash = 0x40;
inline constexpr std::uint8_t kFlagExtended = 0x20;
inline constexpr std::uint8_t kFlagShift = 0x10;
inline constexpr std::uint8_t kFlagAlt = 0x08;
inline constexpr std::uint8_t kFlagCtrl = 0x04;
inline constexpr std::uint8_t kFlagMacro = 0x02;
inline constexpr std::uint8_t kFlagRepeat = 0x01;
// The flag byte of the Delay pseudo-key.
inline constexpr std::uint8_t kFlagDelay = 0xAB;

struct KeyCode {
    std::uint8_t key = 0;
    std::uint8_t flags = 0;

    bool isNone() const { return key == 0 && flags == 0; }
    bool isDelay() const { return flags == kFlagDelay; }
    bool operator==(const KeyCode&) const = default;
    // The two bytes as the setup's keyCode field holds them.
    std::string bytes() const { return {static_cast<char>(key), static_cast<char>(flags)}; }
};

// A key code from a keyCode field (missing bytes count as 0).
KeyCode keyCodeFromBytes(std::string_view bytes);

// A key name as the lookup takes it apart: the prefix that gives the modifier (#, Alt, Sh or ^;
// of several, the last of those tests that applies) and the name of the key after it.
struct KeyNameParts {
    std::string_view base;
    std::uint8_t modifier = 0;  // kFlagHash, kFlagAlt, kFlagShift, kFlagCtrl, or 0 for none
};
KeyNameParts splitKeyName(std::string_view name);

// The table entry of a key's name without prefix (a single capital letter is its small letter),
// the national table of `language` first; nullptr when no table has it.
const KeyNameEntry* keyNameEntry(std::string_view base, KeyboardLanguage language);

// The two-byte code of a key name; 00h 00h when the name is empty or names no key. `language`
// is the keyboard language (0 USA, 1 UK ... 8 POLISH), choosing the national table.
KeyCode nameToKeyCode(std::string_view name, KeyboardLanguage language);

}  // namespace talvo
