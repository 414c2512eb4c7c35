// The memory image of the full keyboards and the keypad (types 2, 4, 5): 2048 bytes holding a
// two-byte entry per key (a key code or a pointer to a macro block), the options, the stripe
// reader's settings and keys, the pad table, and a macro area from address 204 up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/keyboard_setup.h"
#include "link/image_common.h"
#include "link/reduced_image.h"

namespace talvo {

inline constexpr int kFullBytes = 2048;
inline constexpr int kFullMacroStart = 204;
// Bytes one key can add past P: the skipped byte, the block header and three sequences of two
// bytes per keystroke with their terminators.
inline constexpr int kFullWorstKeyBytes = 1 + 3 + 3 * 2 * (kMaxTokens + 1);

// Addresses of the options and the stripe reader's settings.
inline constexpr int kFullTracks = 15;
inline constexpr int kFullOptionFlags = 16;
inline constexpr int kFullDataDelay = 31;
inline constexpr int kFullMacroDelay = 32;
inline constexpr int kFullMsrOptions = 95;
inline constexpr int kFullKeyDelay = 127;
inline constexpr int kFullPadTable = 192;
// Matrix numbers of the stripe reader's keys.
inline constexpr std::uint8_t kSeparatorMatrix = 0x1F;
inline constexpr std::uint8_t kHeaderMatrix = 0x27;
inline constexpr std::uint8_t kTrailerMatrix = 0x37;
inline constexpr std::uint8_t kInterTrackMatrix = 0x47;

// B[1] to B[2048], with room past the end for the bytes the key that overflows the image writes.
struct FullImage : ImageCells<std::uint8_t, kFullBytes + 1 + kFullWorstKeyBytes + 2> {
    int next = kFullMacroStart;  // P, the next free address
    bool overflow = false;

    void orBits(int a, std::uint8_t bits) { set(a, static_cast<std::uint8_t>(at(a) | bits)); }
};

// Writes the entry of the key with matrix number `matrix` and, for a macro key, appends its
// block at P. True when the memory is exhausted (P >= 2048). Used for the keys and for the
// stripe reader's keys (empty Func1 and Func2, stored code 00h 00h, no repeat bits).
[[nodiscard]] bool encodeFullKey(FullImage& image, const TokenCoder& coder, std::uint8_t matrix,
                                 std::string_view lower, std::string_view func1,
                                 std::string_view func2, std::string_view storedCode,
                                 std::uint8_t repeatLevels);

// With a Func1 toggle key in the setup, keys that are a lone modifier (Ctrl, Alt, Shift in any
// form) lose their Func1 and Func2 definitions: true when the setup has such a toggle key.
bool hasToggleKey(const KeyboardSetup& setup);
bool isLoneModifier(std::string_view lower);

// The whole image of a setup (table B in keypad mode, with the keys outside the pad as
// keypadView gives them). Applies the toggle-key rule to the setup itself, key by key up to
// the one that overflows; nothing else of the setup changes.
FullImage buildFullImage(KeyboardSetup& setup);

}  // namespace talvo
