// Events as views receive them: key down with the key word and shift state, mouse down, up,
// move and auto-repeat, text pasted into the terminal, commands and broadcasts with an
// information pointer, or nothing.
#pragma once

#include <cstdint>
#include <string>

#include "tui/geometry.h"

namespace talvo::tui {

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
// Text the user pasted into the terminal: it goes where the keys go, and is never a key.
inline constexpr std::uint16_t evPaste = 0x0020;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;
inline constexpr std::uint16_t evMouse = 0x000F;
inline constexpr std::uint16_t evKeyboard = 0x0010;
inline constexpr std::uint16_t evMessage = 0xFF00;
inline constexpr std::uint16_t evPositional = evMouse;
inline constexpr std::uint16_t evFocused = evKeyboard | evPaste | evCommand;

struct MouseData {
    Point where;  // screen position until a view makes it local
    std::uint8_t buttons = 0;
    bool doubleClick = false;
};

struct KeyData {
    std::uint16_t keyCode = 0;
    std::uint8_t shiftState = 0;  // the first BIOS shift-flag byte
    bool keypad = false;
    std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
    std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageData {
    std::uint16_t command = 0;
    void* info = nullptr;
};

struct PasteData {
    std::string text;      // CP437; lines end with CR, LF or both, as the terminal sent them
    bool tooLong = false;  // more was pasted than the terminal input keeps: no text
};

struct Event {
    std::uint16_t what = evNothing;
    MouseData mouse;
    KeyData keyDown;
    MessageData message;
    PasteData paste;

    static Event command(std::uint16_t cmd, void* info = nullptr) {
        Event e;
        e.what = evCommand;
        e.message = {cmd, info};
        return e;
    }
    static Event pasted(std::string text, bool tooLong = false) {
        Event e;
        e.what = evPaste;
        e.paste = {std::move(text), tooLong};
        return e;
    }
    static Event key(std::uint16_t code, std::uint8_t shift = 0) {
        Event e;
        e.what = evKeyDown;
        e.keyDown.keyCode = code;
        e.keyDown.shiftState = shift;
        return e;
    }
};

}  // namespace talvo::tui
