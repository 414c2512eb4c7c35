/*
 * Looks up a keyboard type's traits by its stored number. Numbers outside the table still get an
 * answer, so callers need no check of their own.
 */
#include "core/keyboard_type.h"

#include <array>

namespace talvo {

namespace {

// Indexed by type number, so the rows must keep the order of KeyboardType. The three flags are
// keyShapes, keyboardInterface and keypad, in that order.
constexpr std::array<KeyboardTypeTraits, kKeyboardTypeCount> kTraits = {{
    {"No Macros", "Setup Keyboard type = No Macros", Programming::keyFrames, false, false, false},
    {"Reduced Macros", "Setup Keyboard type = Reduced Macros", Programming::reducedImage, false,
     false, false},
    {"ORVEK-E/Preh", "Setup Keyboard type = ORVEK-E/Preh Martix", Programming::fullImage, false,
     true, false},
    {"Reserved", "", Programming::none, false, false, false},
    {"Slate 4X4 Pad", "Setup Keyboard type = Slate 4X4 Pad", Programming::fullImage, false, false,
     true},
    {"ORVEK-E/Cherry", "Setup Keyboard type = ORVEK-E/Cherry keys", Programming::fullImage, true,
     true, false},
}};

constexpr KeyboardTypeTraits kUnknown = {"Unknown type", "",    Programming::fullImage,
                                         false,          false, false};

}  // namespace

const KeyboardTypeTraits& keyboardTypeTraits(KeyboardType type) {
    // The number is unsigned, so one comparison covers the whole range: 5 is the last row, 6
    // already yields kUnknown.
    const auto n = typeNumber(type);
    return n < kTraits.size() ? kTraits[n] : kUnknown;
}

KeyboardType knownKeyboardType(KeyboardType type) {
    return typeNumber(type) < kKeyboardTypeCount ? type : KeyboardType::preh;
}

}  // namespace talvo
