// The key words of the PC keyboard, one table for every keyboard source (terminal input,
// input-event devices, the simulated keyboard): the named keys with their Shift, Ctrl and Alt
// words, the characters of a US keyboard, the numeric keypad with its Num Lock forms, and the
// Linux key codes of a PC keyboard. The words are those of the BIOS enhanced read (keypad Enter
// E00Dh, keypad / E02Fh, Shift-F1 5400h, Ctrl-Up 8D00h), with character 00h for the grey keys.
#pragma once

#include <cstdint>
#include <optional>

namespace talvo {

// Modifier bits held with a key.
inline constexpr std::uint8_t kModShift = 0x01;
inline constexpr std::uint8_t kModAlt = 0x02;
inline constexpr std::uint8_t kModCtrl = 0x04;

enum class NamedKey : std::uint8_t {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    home,
    up,
    pgUp,
    left,
    center,
    right,
    end,
    down,
    pgDn,
    ins,
    del,
    enter,
    esc,
    tab,
    backspace,
    padStar,
    padMinus,
    padPlus,
    padSlash,
    padEnter,
};
// F1 + n, for n = 0 to 11.
NamedKey functionKey(int n);

// The word of a named key with modifiers (Alt first, then Ctrl, then Shift); 0 when the BIOS
// has none (Alt with keypad 5).
std::uint16_t namedKeyCode(NamedKey key, std::uint8_t mods);
// The word of a character (code page 437) typed with modifiers, with the scan code of the US
// key that types it; 0 when the BIOS has none (Ctrl with most punctuation).
std::uint16_t charKeyCode(unsigned char cp437, std::uint8_t mods);
// The character Shift gives with an ASCII key of a US keyboard.
char shiftedAscii(char c);

// One key of the numeric keypad and how each source reports it.
struct PadKey {
    NamedKey key;         // the key it is without Num Lock (the operator keys always)
    char digit;           // what it types with Num Lock; 0 for the operator keys
    char ss3;             // final byte of its application-keypad sequence Esc O x; 0 for none
    char ss3Console;      // the same on the Linux console, where it differs
    std::uint32_t kitty;  // its number in the kitty keyboard protocol
    std::uint16_t evdev;  // its Linux input key code; 0 for none
};
const PadKey* keypadKeyBySs3(char final, bool linuxConsole);
const PadKey* keypadKeyByKitty(std::uint32_t number);
const PadKey* keypadKeyByEvdev(std::uint16_t code);
// The word of a keypad key: a digit key with Num Lock (Shift inverting it) and neither Ctrl
// nor Alt types its digit; otherwise the key's named word.
std::uint16_t keypadKeyCode(const PadKey& key, std::uint8_t mods, bool numLock);
// A keypad digit key's plain word in its form for the given Num Lock state (4737h and 4700h
// for keypad 7); any other word unchanged.
std::uint16_t keypadWordForNumLock(std::uint16_t word, bool numLock);

// The word a key of a PC keyboard gives, by its Linux input key code; nullopt for keys that
// give no keystroke (Shift, Ctrl, Alt, the lock keys, Print Screen, Pause, unknown keys).
std::optional<std::uint16_t> evdevKeyWord(std::uint16_t code, std::uint8_t mods, bool numLock,
                                          bool capsLock);

}  // namespace talvo
