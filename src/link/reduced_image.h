// The memory image of the reduced-macro keyboards (type 1): 256 words, one per key slot, the
// options, the stripe reader's keys, the pad table, and a macro area from word 103 up. No Func2
// level.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/keyboard_setup.h"
#include "link/image_common.h"

namespace talvo {

inline constexpr int kReducedWords = 256;
inline constexpr int kReducedMacroStart = 103;
// P at or past this index: the macros do not fit.
inline constexpr int kReducedLimit = 255;
// The most tokens a definition can hold.
inline constexpr int kMaxTokens = static_cast<int>((DefinitionText::kCapacity + 1) / 2);
// Words one key can add past P: the block header and two sequences with their terminators.
inline constexpr int kReducedWorstKeyWords = 1 + 2 * (kMaxTokens + 1);

// Word indices of the options and the stripe reader's keys.
inline constexpr int kReducedOptionFlags = 8;
inline constexpr int kReducedDelays = 16;
inline constexpr int kReducedSeparatorSlot = 32;
inline constexpr int kReducedHeaderSlot = 40;
inline constexpr int kReducedTrailerSlot = 56;
inline constexpr int kReducedDataDelay = 64;
inline constexpr int kReducedPadWords = 97;

// W[1] to W[256], with room past the end for the words the key that overflows the image writes.
struct ReducedImage : ImageCells<std::uint16_t, kReducedWords + 1 + kReducedWorstKeyWords> {
    int next = kReducedMacroStart;  // P, the next free word
    bool overflow = false;
};

// Writes the key's word at `slot` and, for a macro key, appends its block at P. True when the
// memory is exhausted (P >= 255). Used for the keys (with their repeat bits) and for the stripe
// reader's keys (empty Func1, stored code 00h 00h, no repeat bits).
[[nodiscard]] bool encodeReducedKey(ReducedImage& image, const TokenCoder& coder, int slot,
                                    std::string_view lower, std::string_view func1,
                                    std::string_view storedCode, std::uint8_t repeatLevels);

// The whole image of a setup; `overflow` tells that it does not fit.
ReducedImage buildReducedImage(const KeyboardSetup& setup);

}  // namespace talvo
