// The keyboard types and what each offers, in one table: its name and batch line, the
// programming sequence it takes, multi-cell key caps, the keyboard interface as a link, and the
// keypad. Every part of the program asks this table instead of testing type numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvo {

// The six known types by their stored numbers. A setup file can carry a number above 5: such a
// type is unknown by name and programmed as ORVEK-E/Preh.
enum class KeyboardType : std::uint16_t {
    noMacros = 0,
    reducedMacros = 1,
    preh = 2,
    reserved = 3,
    slatePad = 4,
    cherry = 5,
};

inline constexpr int kKeyboardTypeCount = 6;

// The programming sequence of a type.
enum class Programming : std::uint8_t {
    none,          // nothing is programmed
    keyFrames,     // key frames of the keyboards without macros
    reducedImage,  // the 256-word image of reduced-macro keyboards
    fullImage,     // the 2048-byte image of full keyboards and the keypad
};

struct KeyboardTypeTraits {
    std::string_view name;       // as the status line and dialogs show it
    std::string_view batchLine;  // the console line of a batch run; empty for none
    Programming programming;
    bool keyShapes;          // multi-cell key caps (F9 in the layout, the shape byte kept)
    bool keyboardInterface;  // programmed through the PC keyboard interface too (KBD)
    bool keypad;             // the 4 x 4 pad only
};

constexpr std::uint16_t typeNumber(KeyboardType type) {
    return static_cast<std::uint16_t>(type);
}
constexpr KeyboardType keyboardTypeOf(std::uint16_t number) {
    return static_cast<KeyboardType>(number);
}

// The traits of a type; an unknown number gives "Unknown type", programmed as type 2 but
// offering nothing else.
const KeyboardTypeTraits& keyboardTypeTraits(KeyboardType type);
// The type a programming run and the type check of the load take: above 5 counts as type 2.
KeyboardType knownKeyboardType(KeyboardType type);

}  // namespace talvo
