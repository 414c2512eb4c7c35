// The PC keyboard interface on Linux: a PS/2 keyboard's input-event device. Typematic
// commands are written as repeat settings, which the AT keyboard driver sends to the keyboard
// as its set-typematic command; the keyboard's key events are read as BIOS keystroke words.
// The device is grabbed while in use, so what the keyboard types goes to this program only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/pc_key_words.h"
#include "platform/pc_keyboard.h"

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

class EvdevPcKeyboard final : public PcKeyboard {
  public:
    using Warn = std::function<void(const std::string&)>;
    // The device is opened on first use; when it cannot be, `warn` is told once and the
    // keyboard types nothing.
    EvdevPcKeyboard(std::string path, Clock& clock, Warn warn);
    ~EvdevPcKeyboard() override;

    bool keyWaiting() override;
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override;
    std::uint8_t extendedShiftFlags() override;
    bool enhanced() override { return true; }
    void setTypematic(std::uint8_t rate, std::uint8_t delay) override;

  private:
    bool ensureOpen();
    // Reads the events there are (waiting up to `timeoutMs` for the first); false when none
    // came.
    bool pump(int timeoutMs);
    void onKey(std::uint16_t code, int value);
    bool writeRepeat(const RepeatWrite& w);

    std::string path_;
    Clock& clock_;
    Warn warn_;
    int fd_ = -1;
    bool failed_ = false;
    RepeatSetting original_;
    RepeatSetting current_;
    std::uint64_t lastWriteMs_ = 0;
    bool written_ = false;
    std::deque<std::uint16_t> keys_;
    KeyModifiers mods_;
    bool leftShift_ = false, rightShift_ = false, leftCtrl_ = false, rightCtrl_ = false;
    bool leftAlt_ = false, rightAlt_ = false, scrollLock_ = false;
};

}  // namespace talvo
