// What the terminal input decoder produces: keys as BIOS-style key words with the shift state,
// mouse reports, and the terminal's answers to the queries sent at start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_words.h"

namespace talvo {

// Mouse button bits, as the classic framework numbers them.
inline constexpr std::uint8_t kMouseLeft = 0x01;
inline constexpr std::uint8_t kMouseRight = 0x02;
inline constexpr std::uint8_t kMouseMiddle = 0x04;

enum class KeyAction : std::uint8_t { press, repeat, release };
enum class MouseAction : std::uint8_t { press, release, move, wheelUp, wheelDown };
// terminalVersion: the answer to XTVERSION, its text in InputDecoder::terminalVersion().
enum class InputKind : std::uint8_t {
    key,
    mouse,
    kittyFlags,
    deviceAttributes,
    terminalVersion,
    paste,
};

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
    // deviceAttributes: the answer lists extension 52, a clipboard that takes OSC 52 copies.
    bool clipboardWrites = false;
    // paste: the text pasted between the terminal's paste marks (CP437; its lines end as the
    // terminal sent them, mostly with CR). `pasteTooLong`: more came than a paste may hold; the
    // text is then empty.
    std::string text;
    bool pasteTooLong = false;
    // The two BIOS shift-flag bytes as they stand after this event.
    std::uint8_t shiftFlags = 0;
    std::uint8_t shiftFlags2 = 0;
};

}  // namespace talvo
