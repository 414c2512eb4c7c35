// The simulated keyboard's firmware: what a key types at each level, read from what the keyboard
// was programmed with, as the keyboard itself reads it. A keyboard without macros holds one
// key code per key slot and the stripe reader's header and trailer in its option frames; a
// reduced-macro keyboard 256 words of key words, macro blocks, stripe-reader keys and its pad
// table; a full keyboard or keypad 2048 bytes of key entries, macro blocks, options,
// stripe-reader keys and its pad table. The memory is decoded here on its own terms, so that
// what the keyboard types is a second, independent reading of the images the program builds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/keyboard_setup.h"
#include "keys/key_code.h"

namespace talvo {

// The model of keyboard the last programming run made of the simulated keyboard.
enum class FirmwareModel : std::uint8_t {
    none,           // not programmed yet
    noMacros,       // key frames: a key code per slot, option frames
    reducedMacros,  // key frames: the 256-word image
    full,           // memory frames: the 2048-byte image (keyboard types 2, 4, 5)
};

// What the keyboard holds: memory frames' bytes by address, key frames' last two bytes by
// their first.
struct KeyboardMemory {
    FirmwareModel model = FirmwareModel::none;
    std::array<std::uint8_t, 2048> bytes{};
    std::array<std::array<std::uint8_t, 2>, 256> slots{};

    // The keyboard type the full image names in its option flags (2, 4 or 5); the keypad
    // (type 4) has only its 16 pad keys.
    int fullType() const { return (bytes[16] >> 2) & 0x07; }
    bool keypad() const { return model == FirmwareModel::full && fullType() == 4; }
};

// The keystrokes a key types when pressed at a level, in order: key codes (key byte, flag byte
// without the image's marker and repeat bits), a Delay as flag byte ABh with its time in units
// of 10 ms as the key byte. Empty for a key that types nothing there, or that the keyboard does
// not have (a key outside the keypad's pad).
std::vector<KeyCode> keystrokesOf(const KeyboardMemory& memory, int row, int column,
                                  KeyLevel level);

// The pause the keyboard makes between the keystrokes of a macro, in milliseconds (0 where
// the keyboard holds none).
std::uint8_t macroPlayDelay(const KeyboardMemory& memory);

// The stripe reader as the keyboard holds it. Keys a model does not hold are empty.
struct StripeReader {
    std::uint8_t tracks = 0;   // bit 0 ISO 1, bit 1 ISO 2, bit 2 AAMVA 1, bit 3 AAMVA 2
    bool tracksKnown = false;  // the model holds the tracks (full keyboards only)
    std::uint8_t options = 0;  // bit 0 B/F+checksum, bit 1 sentinels, bit 2 force lower case
    std::uint8_t dataPlayDelay = 0;
    std::vector<KeyCode> header, separator, interTrack, trailer;
    bool separatorKnown = false;   // the model holds a separator key
    bool interTrackKnown = false;  // the model holds an inter-tracks key
};
StripeReader stripeReaderOf(const KeyboardMemory& memory);

// The pad table: for the digits 0 to 9, Enter and Esc, the key that gives it and whether it is
// defined as a keypad key; nullopt for an entry no key fills. Empty for a model without one.
struct PadEntry {
    int row = 0;
    int column = 0;
    bool keypadKey = false;
};
std::vector<std::optional<PadEntry>> padTableOf(const KeyboardMemory& memory);

}  // namespace talvo
