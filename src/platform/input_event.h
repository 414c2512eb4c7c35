// What the terminal input decoder produces: keys as BIOS-style key words with the shift state,
// mouse reports, and the terminal's answers to the queries sent at start.
#pragma once

#include <cstdint>

#include "platform/key_words.h"

namespace talvo {

// Mouse button bits, as the classic framework numbers them.
inline constexpr std::uint8_t kMouseLeft = 0x01;
inline constexpr std::uint8_t kMouseRight = 0x02;
inline constexpr std::uint8_t kMouseMiddle = 0x04;

enum class KeyAction : std::uint8_t { press, repeat, release };
enum class MouseAction : std::uint8_t { press, release, move, wheelUp, wheelDown };
// terminalVersion: the answer to XTVERSION, its text in InputDecoder::terminalVersion().
enum class InputKind : std::uint8_t { key, mouse, kittyFlags, deviceAttributes, terminalVersion };

struct KeyInput {
    // The key word; 0 for a press the BIOS delivers no keystroke for (a lone modifier or lock
    // key, Print Screen, Pause) and for releases of such keys.
    std::uint16_t code = 0;
    KeyAction action = KeyAction::press;
    std::uint8_t modifiers = 0;  // kMod* bits (platform/key_words.h) held with the key
    bool keypad = false;         // a key of the numeric keypad, not of the grey block
    bool modifierKey = false;    // Shift, Ctrl, Alt or a lock key itself
};

struct MouseInput {
    int x = 0;  // 0-based cell
    int y = 0;
    MouseAction action = MouseAction::move;
    std::uint8_t buttons = 0;  // buttons held after this report
    std::uint8_t modifiers = 0;
};

struct InputEvent {
    InputKind kind = InputKind::key;
    KeyInput key;
    MouseInput mouse;
    // kittyFlags: the flags the terminal reported; deviceAttributes: the first parameter of
    // the answer (the terminal's class: 1 a VT100, 62 and up a VT220 or later).
    std::uint32_t value = 0;
    // The two BIOS shift-flag bytes as they stand after this event.
    std::uint8_t shiftFlags = 0;
    std::uint8_t shiftFlags2 = 0;
};

}  // namespace talvo
