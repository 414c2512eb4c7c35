// What a keyboard without macros (type 0) receives: one key frame per key slot, then the option
// frames and the end frame.
#pragma once

#include <array>
#include <cstdint>

#include "core/keyboard_language.h"
#include "core/keyboard_setup.h"
#include "keys/key_code.h"

namespace talvo {

struct KeyFrame {
    std::uint8_t a = 0, b = 0, c = 0;
    bool operator==(const KeyFrame&) const = default;
};

// Option frame codes (the first byte of a key frame).
inline constexpr std::uint8_t kKeyClickFrame = 0x95;
inline constexpr std::uint8_t kChecksumFrame = 0x96;
inline constexpr std::uint8_t kHeaderKeyFrame = 0x65;
inline constexpr std::uint8_t kTrailerKeyFrame = 0x66;

// The first key (1 to 84) whose Lower definition is a macro, or 0.
int firstMacroKey(const KeyboardSetup& setup, int from = 1);

// The code a key is sent with: its Lower definition's first token, no repeat bit.
KeyCode noMacroKeyCode(const KeyEntry& key, KeyboardLanguage language);

// Key click, checksum mode, header key, trailer key, end.
std::array<KeyFrame, 5> noMacroOptionFrames(const KeyboardSetup& setup);

}  // namespace talvo
