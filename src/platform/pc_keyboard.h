// The PC keyboard as the BIOS keyboard services and data area present it: keystroke words
// (scan code high, character low), the two shift-flag bytes, and the typematic command.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"

namespace talvo {

// Bits of the first shift-flag byte (BIOS data area 0040h:0017h).
inline constexpr std::uint8_t kShiftRight = 0x01;
inline constexpr std::uint8_t kShiftLeft = 0x02;
inline constexpr std::uint8_t kShiftCtrl = 0x04;
inline constexpr std::uint8_t kShiftAlt = 0x08;
inline constexpr std::uint8_t kShiftScrollLock = 0x10;
inline constexpr std::uint8_t kShiftNumLock = 0x20;
inline constexpr std::uint8_t kShiftCapsLock = 0x40;
inline constexpr std::uint8_t kShiftInsert = 0x80;
// Bits of the second shift-flag byte (0040h:0018h).
inline constexpr std::uint8_t kShift2LeftCtrl = 0x01;
inline constexpr std::uint8_t kShift2LeftAlt = 0x02;
inline constexpr std::uint8_t kShift2ScrollLockDown = 0x10;
inline constexpr std::uint8_t kShift2NumLockDown = 0x20;
inline constexpr std::uint8_t kShift2CapsLockDown = 0x40;

class PcKeyboard {
  public:
    virtual ~PcKeyboard() = default;
    // A keystroke is waiting in the buffer (nothing is removed).
    virtual bool keyWaiting() = 0;
    // Waits up to `timeoutMs` (kWaitForever: no limit) for a keystroke, sleeping on the input
    // source (never spinning); true when one is waiting. Where the shift flags can change without
    // a keystroke (lone modifier and lock keys), a change of them ends the wait too, with false.
    virtual bool waitForKey(std::uint32_t timeoutMs) = 0;
    // Takes the next keystroke word, waiting for one. Grey cursor and editing keys arrive with
    // character 00h, as the keypad keys do with Num Lock off.
    virtual std::uint16_t readKey() = 0;
    // The shift-flag bytes at 0040h:0017h and 0040h:0018h (the kShift* bits above). A lock key
    // held down shows as held once, for the whole press, however long it repeats.
    virtual std::uint8_t shiftFlags() = 0;
    virtual std::uint8_t extendedShiftFlags() = 0;
    // Bit 4 of 0040h:0096h: the BIOS supports an enhanced (101/102-key) keyboard.
    virtual bool enhanced() = 0;
    // Lone Shift, Ctrl and Alt presses (left and right apart), Num Lock and Scroll Lock show in
    // the shift-flag bytes. Most terminals report none of them; the key capture then offers
    // substitutes.
    virtual bool seesModifierAndLockKeys() { return false; }
    // How long a wait on the terminal alone (the framework's event fetch) may sleep before the
    // shift flags must be looked at again: kWaitForever where the terminal's input carries every
    // change of them (or none can be seen), less where they come from a source that wakes
    // nobody when they change (the Linux console's ioctl, an input-event device).
    virtual std::uint32_t shiftFlagsPollMs() { return kWaitForever; }
    // Sends the keyboard's set-typematic command: rate field (0 to 31), delay field (0 to 3).
    virtual void setTypematic(std::uint8_t rate, std::uint8_t delay) = 0;
    // Why no programmable keyboard can be reached through this one (in the program's words),
    // where the system gives no way to send it typematic commands; empty where they go out, or
    // go nowhere unseen (a terminal's keys on Linux, with no keyboard behind them to answer).
    virtual std::string_view programmingUnavailable() const { return {}; }
    // The program starts (true) or stops (false) waiting for the keyboard to announce its
    // program mode. A real keyboard knows nothing of it; the simulated one has its user press
    // the corner keys in answer.
    virtual void programModeWait(bool /*waiting*/) {}
    // A programming run starts (true) or stops (false) using the keyboard interface. A
    // keyboard device is taken for this program alone only in between.
    virtual void linkInUse(bool /*inUse*/) {}
};

// Why no keyboard plugged in as the PC's own can be programmed on this system, whatever reads
// its keys (PcKeyboard::programmingUnavailable of the terminal's and the batch keys); empty
// where the typematic commands can reach one (Linux, through evdev).
std::string_view systemKeyboardInterfaceUnavailable();

}  // namespace talvo
