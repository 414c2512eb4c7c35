// The keyboard's national language, as the setup keeps it: the number of its national key
// table, 0 USA (no table of its own) to 8 Polish. A setup file may hold any byte there, which
// the setup keeps: a number without a table names no language and uses the main table alone.
// Files and memory images keep the number as it is.
#pragma once

#include <cstdint>

namespace talvo {

enum class KeyboardLanguage : std::uint16_t {
    usa = 0,
    uk = 1,
    spain = 2,
    italy = 3,
    germany = 4,
    france = 5,
    belgium = 6,
    switzerland = 7,
    polish = 8,
};

// The languages with a number: 0 to 8.
inline constexpr int kLanguageCount = 9;

constexpr std::uint16_t languageNumber(KeyboardLanguage language) {
    return static_cast<std::uint16_t>(language);
}
constexpr KeyboardLanguage languageOfNumber(std::uint16_t number) {
    return static_cast<KeyboardLanguage>(number);
}
// One of the languages 0 to 8.
constexpr bool knownLanguage(KeyboardLanguage language) {
    return languageNumber(language) < kLanguageCount;
}

}  // namespace talvo
