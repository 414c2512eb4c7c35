// The constant key-name tables: the main table and one national table per keyboard language.
// Entries are 11 bytes (name length, eight name bytes, key byte, flag byte), searched in order,
// each table ended by an entry with an empty name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/keyboard_language.h"

namespace talvo {

struct KeyNameEntry {
    std::uint8_t length;
    char name[8];
    std::uint8_t key;
    std::uint8_t flags;

    std::string_view nameView() const { return {name, length}; }
};
static_assert(sizeof(KeyNameEntry) == 11);

inline constexpr int kKeyNameRows = 140;

// Key names written with code page 437 glyphs: the arrows, the Enter arrow, and the space bar.
inline constexpr std::string_view kUpArrowName = "\x18";
inline constexpr std::string_view kDownArrowName = "\x19";
inline constexpr std::string_view kLeftArrowName = "\x11\xC4";
inline constexpr std::string_view kRightArrowName = "\xC4\x10";
inline constexpr std::string_view kEnterArrowName = "\x11\xC4\xD9";
inline constexpr std::string_view kPadEnterName = "Pad \x11\xC4\xD9";
inline constexpr std::string_view kSpaceName = "Spc";

// The main table: 140 rows and the empty end entry.
std::span<const KeyNameEntry> keyNameTable();
// The national table of a language 1 to 8 (with its end entry); empty for any other value.
std::span<const KeyNameEntry> nationalKeyTable(KeyboardLanguage language);

}  // namespace talvo
