// The PC keyboard interface on Linux: a PS/2 keyboard's input-event device. Typematic
// commands are written as repeat settings, which the AT keyboard driver sends to the keyboard
// as its set-typematic command; the keyboard's key events are read as BIOS keystroke words
// through the one key-word table. The shift-flag bytes come from the device's key and LED
// state (EVIOCGKEY, EVIOCGLED) and its events, so lone modifiers and lock keys show. The
// device is grabbed only while a programming run uses it, so that what the keyboard types
// then goes to this program alone; outside runs, with a user keyboard attached (the
// terminal), keystrokes are the user's and only the shift state is the device's.
#pragma once

#include <linux/input.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/pc_keyboard.h"
#include "platform/shift_state.h"

namespace talvo {

// The repeat settings (milliseconds) that make the driver send the command with the given
// rate field (0 to 31) and delay field (0 to 3), given the settings the device holds now.
// The driver ignores a write equal to the current value, so a repeated command is asked for
// with a period 1 ms short of the table value, which the driver rounds to the same field.
struct RepeatSetting {
    int delayMs = 250;
    int periodMs = 33;
    bool operator==(const RepeatSetting&) const = default;
};
struct RepeatWrite {
    bool writeDelay = false;
    bool writePeriod = false;
    RepeatSetting value;
    bool operator==(const RepeatWrite&) const = default;
};
RepeatWrite repeatWriteFor(std::uint8_t rate, std::uint8_t delay, const RepeatSetting& current);
// The setting the driver keeps after sending the command for these fields.
RepeatSetting repeatSettingFor(std::uint8_t rate, std::uint8_t delay);

// Writes within this time of the previous one are merged by the driver into one command.
inline constexpr std::uint32_t kTypematicSpacingMs = 75;

using EvdevKeys = std::bitset<KEY_CNT>;
using EvdevLeds = std::bitset<LED_CNT>;

// The flag bytes for the keys held and the lock states.
ShiftState evdevShiftState(const EvdevKeys& keys, bool numLock, bool capsLock, bool scrollLock);

struct EvdevEvent {
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::int32_t value = 0;
};

// The input-event device as the keyboard uses it: the evdev ioctls and reads of the real
// device, or a fake in the tests.
class EvdevDevice {
  public:
    virtual ~EvdevDevice() = default;
    // Appends the events there are, without waiting; false when the device is gone.
    [[nodiscard]] virtual bool readEvents(std::vector<EvdevEvent>& out) = 0;
    // Sleeps until events can be read or the time is up; true when they can.
    virtual bool waitReadable(std::uint32_t timeoutMs) = 0;
    [[nodiscard]] virtual bool keyState(EvdevKeys& keys) = 0;  // EVIOCGKEY
    [[nodiscard]] virtual bool ledState(EvdevLeds& leds) = 0;  // EVIOCGLED
    [[nodiscard]] virtual bool grab(bool on) = 0;              // EVIOCGRAB
    virtual std::optional<RepeatSetting> repeat() = 0;
    [[nodiscard]] virtual bool writeRepeat(const RepeatWrite& w) = 0;
};
// The device at `path`; nullptr with `error` set when it cannot be opened.
std::unique_ptr<EvdevDevice> openEvdevDevice(const std::string& path, std::string& error);

class EvdevPcKeyboard final : public PcKeyboard {
  public:
    using Warn = std::function<void(const std::string&)>;
    using Opener = std::function<std::unique_ptr<EvdevDevice>(const std::string&, std::string&)>;
    // The device is opened on first use; when it cannot be, `warn` is told once, the keyboard
    // types nothing and the shift state is the user keyboard's. `userKeys` (may be null) are
    // the keys the user types outside programming runs.
    EvdevPcKeyboard(std::string path, Clock& clock, Warn warn, PcKeyboard* userKeys = nullptr,
                    Opener open = openEvdevDevice);
    ~EvdevPcKeyboard() override;

    bool keyWaiting() override;
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return state().flags; }
    std::uint8_t extendedShiftFlags() override { return state().flags2; }
    bool enhanced() override { return true; }
    bool seesModifierAndLockKeys() override;
    // The device's state comes through a descriptor of its own, which a wait on the terminal
    // does not watch: it is looked at every kShiftPollMs.
    std::uint32_t shiftFlagsPollMs() override;
    void setTypematic(std::uint8_t rate, std::uint8_t delay) override;
    void linkInUse(bool inUse) override;

    bool grabbed() const { return grabbed_; }

  private:
    [[nodiscard]] bool ensureOpen();
    // Keystrokes come from the device (a run uses it, or there is no user keyboard).
    bool ownKeys() const { return inUse_ || !user_; }
    // Takes the events there are; false when the device went away.
    void pump();
    void onEvent(const EvdevEvent& ev);
    ShiftState state();
    std::uint8_t heldMods() const;
    void prepareForFrames();
    [[nodiscard]] bool writeRepeat(const RepeatWrite& w);
    bool waitOwn(std::uint32_t timeoutMs);

    std::string path_;
    Clock& clock_;
    Warn warn_;
    PcKeyboard* user_;
    Opener open_;
    std::unique_ptr<EvdevDevice> device_;
    bool failed_ = false;
    bool inUse_ = false;
    bool grabbed_ = false;
    bool prepared_ = false;
    RepeatSetting original_;
    RepeatSetting current_;
    std::uint64_t lastWriteMs_ = 0;
    bool written_ = false;
    std::deque<std::uint16_t> keys_;
    EvdevKeys held_;  // the keys down, as the events tell
    bool numLock_ = false, capsLock_ = false, scrollLock_ = false;
    std::uint64_t numShownUntil_ = 0, scrollShownUntil_ = 0;
};

}  // namespace talvo
