// What the editor offers where the keyboard service cannot see lone Shift, Ctrl and Alt
// presses, Num Lock or Scroll Lock (xterm, tmux, screen, ssh): F12 stands in for the Scroll
// Lock mode switch, and the Special menu gains items for the keys that cannot be pressed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"

namespace talvo {

// F12: every terminal, tmux, screen and the Linux console deliver it, and no menu, status
// line or editing key of the program uses it.
inline constexpr std::uint16_t kModeSwitchSubstitute = kbF12;

// The mode indicator's second line, both 19 characters wide.
inline constexpr std::string_view kModeSwitchHint = "(Scrl toggles Mode)";
inline constexpr std::string_view kSubstituteModeSwitchHint = "(F12 toggles Mode) ";

// True when the keyboard cannot see Scroll Lock and lone modifiers, so the substitutes apply.
inline bool needsSubstitutes(PcKeyboard& keyboard) {
    return !keyboard.seesModifierAndLockKeys();
}

// The mode indicator's second line for this keyboard.
inline std::string_view modeSwitchHint(PcKeyboard& keyboard) {
    return needsSubstitutes(keyboard) ? kSubstituteModeSwitchHint : kModeSwitchHint;
}

// The tokens the Special menu adds after its own items for this keyboard: the keys it cannot
// deliver, and F12 itself, which stands in for Scroll Lock. Empty when it sees every key.
std::vector<std::string> substituteSpecialTokens(PcKeyboard& keyboard);

}  // namespace talvo
