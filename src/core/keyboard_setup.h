// The one in-memory keyboard setup: 7 x 12 keys with three definitions each, the keyboard
// options and the magnetic-stripe reader's settings, plus the working values kept with it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/bounded_string.h"
#include "core/keyboard_language.h"
#include "core/keyboard_type.h"

namespace talvo {

inline constexpr int kRows = 7;
inline constexpr int kColumns = 12;
inline constexpr int kKeyCount = kRows * kColumns;

// A definition: key tokens between bytes F9h, at most 60 bytes.
using DefinitionText = BoundedString<60>;
// Two bytes: the key byte and the flag byte (one zero byte for keys outside the keypad).
using KeyCodeText = BoundedString<2>;
using NumberText = BoundedString<3>;
using FileNameText = BoundedString<255>;

enum class KeyLevel : std::uint8_t { lower = 1, func1 = 2, func2 = 3 };
inline constexpr std::array<KeyLevel, 3> kKeyLevels = {KeyLevel::lower, KeyLevel::func1,
                                                       KeyLevel::func2};
// The level's number as keys files and the key menu count them (1 Lower, 2 Func1, 3 Func2).
constexpr int levelNumber(KeyLevel level) {
    return static_cast<int>(level);
}
constexpr std::string_view levelName(KeyLevel level) {
    constexpr std::string_view kNames[] = {"Lower", "Func1", "Func2"};
    return kNames[levelNumber(level) - 1];
}

struct KeyEntry {
    std::uint8_t screenRow = 0;
    std::uint8_t screenColumn = 0;
    std::uint8_t positionCode = 0;
    KeyCodeText keyCode;
    std::array<DefinitionText, 3> definition;  // by KeyLevel - 1
    std::uint8_t repeatLevels = 0;             // bit 0 Lower, bit 1 Func1, bit 2 Func2
    std::uint8_t shape = 0;                    // joins: 04h below, 08h right, 10h left, 20h above

    DefinitionText& level(KeyLevel l) { return definition[static_cast<int>(l) - 1]; }
    const DefinitionText& level(KeyLevel l) const { return definition[static_cast<int>(l) - 1]; }
    DefinitionText& lower() { return definition[0]; }
    const DefinitionText& lower() const { return definition[0]; }
};

// Shape bits.
inline constexpr std::uint8_t kJoinBelow = 0x04;
inline constexpr std::uint8_t kJoinRight = 0x08;
inline constexpr std::uint8_t kJoinLeft = 0x10;
inline constexpr std::uint8_t kJoinAbove = 0x20;

struct KeyboardOptions {
    KeyboardType keyboardType = KeyboardType::noMacros;
    std::uint16_t keyClick = 0;
    NumberText macroPlayDelay;
    NumberText keyDelayTime;
    KeyboardLanguage language = KeyboardLanguage::usa;
};

struct MsrSettings {
    std::uint16_t tracks = 0;   // bit 0 ISO 1, bit 1 ISO 2, bit 2 AAMVA 1, bit 3 AAMVA 2
    std::uint16_t options = 0;  // bit 0 B/F+checksum, bit 1 sentinels, bit 2 force lower case
    NumberText dataPlayDelay;
    DefinitionText headerKey;
    DefinitionText separatorKey;
    DefinitionText interTrackKey;
    DefinitionText trailerKey;
};

enum class LoadedFormat : std::uint8_t { current = 0, old = 1, none = 2 };

struct KeyboardSetup {
    std::array<KeyEntry, kKeyCount> grid;
    KeyboardOptions options;
    MsrSettings msr;

    // Working values held with the setup, not part of any file record.
    FileNameText setupFileName;
    LoadedFormat loadedFormat = LoadedFormat::current;
    bool keypadMode = false;
    // Counts grid resets, so that a view of the grid knows when to repaint its frame.
    std::uint32_t resetCount = 0;

    // row 1 to 7, column 1 to 12.
    KeyEntry& keyAt(int row, int column) { return grid[(row - 1) * kColumns + (column - 1)]; }
    const KeyEntry& keyAt(int row, int column) const {
        return grid[(row - 1) * kColumns + (column - 1)];
    }
    KeyEntry& key(int number) { return grid[number - 1]; }
    const KeyEntry& key(int number) const { return grid[number - 1]; }

    // Empties the grid: codes, definitions, repeat flags and shapes; cell positions and
    // position codes from their tables.
    void resetGrid();
    // A complete new setup: resetGrid and the new-setup options (tracks and inter-tracks key
    // are left as they are).
    void newSetup();
    void clampKeyboardType();
    // The keypad rule after a load: keypad mode exactly for type 4, keys outside the pad empty.
    void applyKeypadRule();
};

// The setup as a keypad has it: in keypad mode the keys outside the pad are empty (one zero
// byte of code, no definitions, no repeat flags), as a saved setup reads back, whatever memory
// holds for them; otherwise the setup unchanged.
KeyboardSetup keypadView(const KeyboardSetup& setup);

struct KeyPosition {
    int row;
    int column;
};
KeyPosition keyPosition(int keyNumber);
int keyNumber(int row, int column);
bool isOutsideKeypad(int row, int column);
std::uint8_t defaultPositionCode(int row, int column);
// The setup shows key caps of several cells (only the type-5 keyboard has them, and only
// outside keypad mode).
bool hasKeyShapes(const KeyboardSetup& setup);

// The key token of a name: F9h, name, F9h.
std::string keyToken(std::string_view name);

}  // namespace talvo
