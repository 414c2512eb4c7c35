// PC keyboards without a person at them: the scripted one of the tests (keystrokes and
// shift-flag changes at given times on the clock, typematic commands recorded) and the idle one
// (nothing ever typed).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/clock.h"
#include "platform/pc_keyboard.h"

namespace talvo {

class ScriptedPcKeyboard final : public PcKeyboard {
  public:
    struct Typematic {
        std::uint8_t rate;
        std::uint8_t delay;
        std::uint64_t atMs;
        bool operator==(const Typematic&) const = default;
    };

    explicit ScriptedPcKeyboard(Clock& clock) : clock_(clock) {}

    // Keystrokes that become waiting at virtual time `atMs` (kept in time order).
    void addKeys(std::uint64_t atMs, std::initializer_list<std::uint16_t> words);
    void addKey(std::uint64_t atMs, std::uint16_t word) { addKeys(atMs, {word}); }
    // Called on every typematic command, e.g. to script the keyboard's answer.
    std::function<void(std::uint8_t rate, std::uint8_t delay)> onTypematic;

    const std::vector<Typematic>& typematics() const { return typematics_; }
    std::size_t keysLeft() const { return keys_.size(); }
    std::size_t keysRead() const { return read_; }
    void setEnhanced(bool e) { enhanced_ = e; }
    void setShiftFlags(std::uint8_t flags, std::uint8_t extended) {
        shift_ = flags;
        extendedShift_ = extended;
    }
    // Both shift-flag bytes take these values at virtual time `atMs` (kept in time order).
    void addShiftFlags(std::uint64_t atMs, std::uint8_t flags, std::uint8_t extended);
    void setSeesModifierAndLockKeys(bool sees) { seesModifiers_ = sees; }
    // Every waitForKey so far: how many, and the longest time-out asked for.
    std::size_t waits() const { return waits_; }
    std::uint32_t longestWait() const { return longestWait_; }

    bool keyWaiting() override;
    // A wait with no time limit when nothing more is scripted would never end: it throws, so
    // that a test whose script ran out fails instead of hanging.
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override;
    std::uint8_t extendedShiftFlags() override;
    bool enhanced() override { return enhanced_; }
    bool seesModifierAndLockKeys() override { return seesModifiers_; }
    void setTypematic(std::uint8_t rate, std::uint8_t delay) override;

  private:
    struct Key {
        std::uint64_t atMs;
        std::uint16_t word;
    };
    struct Flags {
        std::uint64_t atMs;
        std::uint8_t flags;
        std::uint8_t extended;
    };
    // Takes the flag changes that are due.
    void applyFlags();
    Clock& clock_;
    std::deque<Key> keys_;
    std::deque<Flags> flags_;
    std::vector<Typematic> typematics_;
    std::size_t read_ = 0;
    bool enhanced_ = true;
    std::uint8_t shift_ = 0;
    std::uint8_t extendedShift_ = 0;
    bool seesModifiers_ = true;
    std::size_t waits_ = 0;
    std::uint32_t longestWait_ = 0;
};

// No keys ever; typematic commands go nowhere. Waits pass on the clock. `unavailable` says why
// it cannot program a keyboard where a system has no keyboard interface (empty: no reason).
class IdlePcKeyboard final : public PcKeyboard {
  public:
    explicit IdlePcKeyboard(Clock& clock, std::string_view unavailable = {})
        : clock_(clock), unavailable_(unavailable) {}
    bool keyWaiting() override { return false; }
    bool waitForKey(std::uint32_t timeoutMs) override {
        clock_.delayMs(timeoutMs);
        return false;
    }
    std::uint16_t readKey() override { return 0; }
    std::uint8_t shiftFlags() override { return 0; }
    std::uint8_t extendedShiftFlags() override { return 0; }
    bool enhanced() override { return true; }
    void setTypematic(std::uint8_t, std::uint8_t) override {}
    std::string_view programmingUnavailable() const override { return unavailable_; }

  private:
    Clock& clock_;
    std::string_view unavailable_;
};

}  // namespace talvo
