// Setups as text, for people and for version control: a readable summary and keys-file lines
// that the import reads back to the same definitions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_language.h"
#include "core/keyboard_setup.h"

namespace talvo {

// A definition for display: its bracket form, or its bytes in hexadecimal behind "raw:" when
// the bracket form cannot write it.
std::string displayDefinition(std::string_view definition, KeyboardLanguage language);

// One keyboard option or stripe-reader setting: its line for people and its exact content
// (numbers in decimal, definitions as their bytes), which tells values apart that look alike.
struct OptionField {
    std::string line;
    std::string content;
};

// The keyboard options and the stripe reader's settings, always the same fields in the same
// order (CP437).
std::vector<OptionField> optionFields(const KeyboardSetup& setup);
std::vector<std::string> describeOptions(const KeyboardSetup& setup);

// Repeat flags and shape bytes in words: "Lower, Func1", "joined below right".
std::string describeRepeat(std::uint8_t repeatLevels);
std::string describeShape(std::uint8_t shape);

// The options, the stripe reader's settings and every key that has a definition, a repeat flag
// or a shape (CP437 text, one line per entry).
std::vector<std::string> describeSetup(const KeyboardSetup& setup);

struct KeysExport {
    std::vector<std::string> lines;     // "row,col,level,text", CP437
    std::vector<std::string> problems;  // definitions the bracket form cannot write
};
KeysExport exportKeysLines(const KeyboardSetup& setup);
// The lines of the one key at (row, column).
KeysExport exportKeyLines(const KeyboardSetup& setup, int row, int column);

std::string hexBytes(std::string_view bytes);
std::string_view languageName(KeyboardLanguage language);

}  // namespace talvo
