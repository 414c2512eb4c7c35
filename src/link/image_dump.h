// What a keyboard type would receive from a setup, as text, without a device (kbdtool image).
//
// Output format, lines ended by '\n' (hexadecimal digits upper case):
//   type 0:  "Keyboard type 0 (No Macros): 89 key frames", then one line per frame in the order
//            sent, "KEY aa bb cc" (the slot or option code, then the two code bytes), the end
//            frame "KEY FF FF FF" last. A layout with macro keys gives the header and the line
//            " Layout contains MACROS !!" instead of the frames (nothing would be sent).
//   type 1:  "Keyboard type 1 (Reduced Macros): 256-word image, P = <P> (<P>h)", then words 1 to
//            P, eight per line, each line "iii: wwww wwww ..." with iii the index of its first
//            word; then "end: FF FF FF" (the end key frame).
//   types 2, 4, 5: "Keyboard type <t> (<name>): 2048-byte image, P = <P> (<P>h)", then bytes 1
//            to P, sixteen per line, each line "aaa: dd dd ..." with aaa the address of its
//            first byte; then "end: 7FF FF" (the end memory frame).
//   type 3:  "Keyboard type 3 (Reserved): nothing is programmed".
// When the macros do not fit, the header (with the P the encoding reached) is followed by the
// line "Macros exceeded available space." and no dump. A type above 5 counts as 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/keyboard_setup.h"

namespace talvo {

struct ImageDump {
    std::string text;
    bool overflow = false;  // "Macros exceeded available space.": the caller exits with 1
    bool refused = false;   // type 0 with macro keys: nothing would be sent
};

// The dump for the setup as the given keyboard type (the setup's own type when none); type 4
// empties the keys outside the keypad, as loading a keypad setup does. The setup itself is
// not changed.
ImageDump dumpMemoryImage(const KeyboardSetup& setup,
                          std::optional<KeyboardType> keyboardType = std::nullopt);

}  // namespace talvo
