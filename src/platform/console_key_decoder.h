// The Windows console's key events (the fields of a KEY_EVENT_RECORD) to the program's key
// words and the two BIOS shift-flag bytes, through the one key-word table
// (platform/key_words.h), so that a console gives the same words as a terminal: the enhanced
// read's (keypad Enter E00Dh, keypad / E02Fh), the grey keys told from the keypad by the
// event's enhanced flag, the keypad's digit and function forms by the key the console reports,
// Alt and Ctrl with a key by the key's place on a US keyboard, characters by the keyboard's
// own layout (AltGr included). Every press and release of Shift, Ctrl and Alt (left and right
// apart), Num Lock and Scroll Lock shows in the flag bytes. Pure: the console's events come in
// as plain values, so that it is built and tested on every system.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input_event.h"

namespace talvo {

// The bits of a console key event's control-key state (dwControlKeyState).
inline constexpr std::uint32_t kConsoleRightAlt = 0x0001;
inline constexpr std::uint32_t kConsoleLeftAlt = 0x0002;
inline constexpr std::uint32_t kConsoleRightCtrl = 0x0004;
inline constexpr std::uint32_t kConsoleLeftCtrl = 0x0008;
inline constexpr std::uint32_t kConsoleShift = 0x0010;
inline constexpr std::uint32_t kConsoleNumLock = 0x0020;
inline constexpr std::uint32_t kConsoleScrollLock = 0x0040;
inline constexpr std::uint32_t kConsoleCapsLock = 0x0080;
inline constexpr std::uint32_t kConsoleEnhanced = 0x0100;

// Windows' virtual-key codes of the keys the decoder tells apart.
namespace vk {
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCapital = 0x14;
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPrior = 0x21;  // PgUp
inline constexpr std::uint16_t kNext = 0x22;   // PgDn
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kSnapshot = 0x2C;  // Print Screen
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kLeftWin = 0x5B;
inline constexpr std::uint16_t kRightWin = 0x5C;
inline constexpr std::uint16_t kApps = 0x5D;
inline constexpr std::uint16_t kNumpad0 = 0x60;  // to kNumpad0 + 9
inline constexpr std::uint16_t kMultiply = 0x6A;
inline constexpr std::uint16_t kAdd = 0x6B;
inline constexpr std::uint16_t kSubtract = 0x6D;
inline constexpr std::uint16_t kDecimal = 0x6E;
inline constexpr std::uint16_t kDivide = 0x6F;
inline constexpr std::uint16_t kF1 = 0x70;  // to kF1 + 11
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScroll = 0x91;
inline constexpr std::uint16_t kLeftShift = 0xA0;
inline constexpr std::uint16_t kRightShift = 0xA1;
inline constexpr std::uint16_t kLeftControl = 0xA2;
inline constexpr std::uint16_t kRightControl = 0xA3;
inline constexpr std::uint16_t kLeftMenu = 0xA4;
inline constexpr std::uint16_t kRightMenu = 0xA5;
}  // namespace vk

// One key event of the console, as ReadConsoleInputW gives it.
struct ConsoleKeyEvent {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;
    std::uint16_t scanCode = 0;  // the key's scan code (set 1), without its E0 prefix
    char16_t character = 0;      // the UTF-16 code unit it types; 0 for none
    std::uint32_t controlKeyState = 0;
};

class ConsoleKeyDecoder {
  public:
    // Appends the key inputs of one event: a press (one per repeat the event counts), a
    // repeat while the key stays down, a release; a key that types nothing gives none. A
    // modifier or lock key gives inputs with key word 0 (and modifierKey), which carry the
    // flags as they stand.
    void decode(const ConsoleKeyEvent& event, std::vector<InputEvent>& out);

    std::uint8_t shiftFlags() const { return flags_; }
    std::uint8_t shiftFlags2() const { return flags2_; }

  private:
    void trackModifiers(const ConsoleKeyEvent& e);
    std::uint16_t keyWord(const ConsoleKeyEvent& e, std::uint8_t mods, bool& keypad);
    std::uint16_t characterWord(const ConsoleKeyEvent& e, std::uint8_t mods);
    void push(std::vector<InputEvent>& out, std::uint16_t code, std::uint8_t mods, bool keypad,
              bool modifierKey, KeyAction action);

    std::uint8_t flags_ = 0;
    std::uint8_t flags2_ = 0;
    bool leftShift_ = false, rightShift_ = false;
    // Alt held with keypad keys: the character the console makes of them (Alt+6, 5 gives 'A'
    // as Alt goes up) is not typed, since the keys came as their Alt words.
    bool altWithKeypad_ = false;
    char16_t highSurrogate_ = 0;
    std::bitset<256> down_;  // virtual keys held down, to tell a repeat from a press
};

}  // namespace talvo
