// The PC keyboard service read from the terminal: keystroke words and the shift-flag bytes as
// the input decoder keeps them, from the same input the framework reads. Mouse reports and
// other input met while looking for a key stay queued for the framework.
#pragma once

#include "platform/pc_keyboard.h"
#include "tui/terminal.h"

namespace talvo::tui {

class TerminalKeyboard final : public talvo::PcKeyboard {
  public:
    explicit TerminalKeyboard(Terminal& terminal) : terminal_(terminal) {}

    bool keyWaiting() override;
    // Returns when a keystroke waits, the shift flags change or the time is up.
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return terminal_.shiftFlags(); }
    std::uint8_t extendedShiftFlags() override { return terminal_.shiftFlags2(); }
    bool enhanced() override { return true; }
    // A terminal has no typematic command: nothing happens.
    void setTypematic(std::uint8_t, std::uint8_t) override {}

  private:
    // Drops queued key reports that carry no keystroke; true when a keystroke is queued.
    bool findKey();
    Terminal& terminal_;
};

}  // namespace talvo::tui
