// The simulated keyboard plugged in as the PC's keyboard: typematic commands go to it, and
// what it types is read as keystrokes, each when its time on the clock has come. Keys the user
// types on the real keyboard (`userKeys`, may be null: the terminal) are read as well, and
// the shift state is the user keyboard's, so key capture works as without the simulator.
#pragma once

#include <functional>
#include <memory>

#include "device/simulated_keyboard.h"
#include "platform/clock.h"
#include "platform/pc_keyboard.h"

namespace talvo {

class SimPcKeyboard final : public PcKeyboard {
  public:
    using Factory = std::function<std::unique_ptr<SimulatedKeyboard>()>;
    using LinkOpened = std::function<void(SimulatedKeyboard&)>;
    // The keyboard is made on first use; `opened` is told each time a programming run starts
    // using the link (the transcript starts afresh then).
    SimPcKeyboard(Factory make, Clock& clock, PcKeyboard* userKeys = nullptr,
                  LinkOpened opened = {})
        : make_(std::move(make)), clock_(clock), user_(userKeys), opened_(std::move(opened)) {}
    ~SimPcKeyboard() override;

    bool keyWaiting() override;
    // Returns when either keyboard has a keystroke, the user keyboard's shift flags change,
    // or the time is up.
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return user_ ? user_->shiftFlags() : 0; }
    std::uint8_t extendedShiftFlags() override { return user_ ? user_->extendedShiftFlags() : 0; }
    bool enhanced() override { return true; }
    bool seesModifierAndLockKeys() override { return user_ && user_->seesModifierAndLockKeys(); }
    std::uint32_t shiftFlagsPollMs() override {
        return user_ ? user_->shiftFlagsPollMs() : kWaitForever;
    }
    void setTypematic(std::uint8_t rate, std::uint8_t delay) override;
    void programModeWait(bool waiting) override;
    void linkInUse(bool inUse) override;

    SimulatedKeyboard& keyboard();

  private:
    Factory make_;
    Clock& clock_;
    PcKeyboard* user_;
    LinkOpened opened_;
    std::unique_ptr<SimulatedKeyboard> keyboard_;
};

}  // namespace talvo
