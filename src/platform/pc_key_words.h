// BIOS keystroke words (scan code high, character low) for keys given by their PC scan code
// (set 1, which Linux key codes 1 to 88 follow) and for the bytes a terminal sends.
#pragma once

#include <cstdint>
#include <optional>

namespace talvo {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
    bool capsLock = false;
};

// The word a key press gives (as the BIOS enhanced read delivers it, with character 00h for the
// grey keys); nullopt for keys that give no keystroke (Shift, Ctrl, Alt, the lock keys).
std::optional<std::uint16_t> keyWordForScan(std::uint16_t scan, const KeyModifiers& modifiers);

// The word for a character byte from a terminal (US layout), or nullopt when no key gives it.
std::optional<std::uint16_t> keyWordForAscii(std::uint8_t ch);

}  // namespace talvo
