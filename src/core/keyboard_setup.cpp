/*
 * Fills the key grid with its defaults, converts between key numbers and grid positions, and
 * applies the keypad restriction. The keypad rule sets keypadMode from the type's traits, and
 * keypadView and hasKeyShapes then rely on that stored flag, so it has to be applied after the
 * type changes.
 */
#include "core/keyboard_setup.h"

#include <string>

namespace talvo {
namespace {

constexpr std::uint8_t kColumnCode[kColumns] = {3, 11, 19, 35, 27, 43, 59, 51, 67, 75, 83, 91};
constexpr std::uint8_t kRowCode[kRows] = {0, 6, 5, 4, 1, 2, 3};
const std::string kEmptyCode(2, '\0');

// Empties the keys outside the pad.
void clearOutsidePad(KeyboardSetup& s) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!isOutsideKeypad(row, column)) continue;
            KeyEntry& k = s.keyAt(row, column);
            // One zero byte, not the two of kEmptyCode, marks a key outside the pad. Shape and
            // position fields stay as they are.
            k.keyCode = std::string(1, '\0');
            for (auto& d : k.definition)
                d.clear();
            k.repeatLevels = 0;
        }
    }
}

}  // namespace

// Inverse of keyNumber for 1 to 84. Key 18 gives row 17 / 12 + 1 = 2 and column 17 % 12 + 1 = 6;
// back again, 1 * 12 + 6 = 18.
KeyPosition keyPosition(int n) {
    return {(n - 1) / kColumns + 1, (n - 1) % kColumns + 1};
}

int keyNumber(int row, int column) {
    return (row - 1) * kColumns + column;
}

bool isOutsideKeypad(int row, int column) {
    return column < 5 || column > 8 || row < 2 || row > 5;
}

// The sum of a column part and a row part: (2, 5) gives 27 + 6 = 33. Row and column must lie
// inside the grid, as they index the tables unchecked.
std::uint8_t defaultPositionCode(int row, int column) {
    return static_cast<std::uint8_t>(kColumnCode[column - 1] + kRowCode[row - 1]);
}

std::string keyToken(std::string_view name) {
    std::string t(1, '\xF9');
    t += name;
    t += '\xF9';
    return t;
}

void KeyboardSetup::resetGrid() {
    ++resetCount;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            KeyEntry& k = keyAt(row, column);
            k = KeyEntry{};
            k.keyCode = kEmptyCode;
            k.screenRow = static_cast<std::uint8_t>(2 * row - 1);
            k.screenColumn = static_cast<std::uint8_t>(6 * column - 5);
            k.positionCode = defaultPositionCode(row, column);
        }
    }
}

void KeyboardSetup::newSetup() {
    resetGrid();
    options.keyboardType = KeyboardType::preh;
    options.keyClick = 1;
    options.macroPlayDelay = "5";
    options.keyDelayTime = "100";
    options.language = KeyboardLanguage::usa;
    msr.options = 0;
    msr.dataPlayDelay = "5";
    msr.headerKey.clear();
    msr.separatorKey = keyToken("=");
    msr.trailerKey = keyToken("Enter");
}

void KeyboardSetup::clampKeyboardType() {
    options.keyboardType = knownKeyboardType(options.keyboardType);
}

// Emptying is done in place, so a later change to another type does not bring the keys back;
// keypadView does the same on a copy.
void KeyboardSetup::applyKeypadRule() {
    keypadMode = keyboardTypeTraits(options.keyboardType).keypad;
    if (keypadMode) clearOutsidePad(*this);
}

KeyboardSetup keypadView(const KeyboardSetup& setup) {
    KeyboardSetup view = setup;
    if (view.keypadMode) clearOutsidePad(view);
    return view;
}

bool hasKeyShapes(const KeyboardSetup& setup) {
    return keyboardTypeTraits(setup.options.keyboardType).keyShapes && !setup.keypadMode;
}

}  // namespace talvo
