// The PC keyboard service read from the terminal: keystroke words and the shift-flag bytes as
// the input decoder keeps them, from the same input the framework reads, with the Linux
// console's shift state where the terminal is one. Mouse reports and other input met while
// looking for a key stay queued for the framework; text pasted meanwhile is dropped. Reports of
// lone modifier and lock keys are taken one change of the flags at a time, so a quick tap still
// shows.
#pragma once

#include "platform/pc_keyboard.h"
#include "platform/shift_state.h"
#include "tui/terminal.h"

namespace talvo::tui {

class TerminalKeyboard final : public talvo::PcKeyboard {
  public:
    // `console` (may be null): the state of the Linux virtual console the terminal is.
    explicit TerminalKeyboard(Terminal& terminal, ShiftStateSource* console = nullptr)
        : terminal_(terminal), console_(console) {}

    bool keyWaiting() override;
    // Returns when a keystroke waits, the shift flags change or the time is up (and when other
    // input for the framework arrives). Only the console's shift state is looked at in between,
    // every kShiftPollMs: the terminal's reports wake the wait by themselves.
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return current().flags; }
    std::uint8_t extendedShiftFlags() override { return current().flags2; }
    bool enhanced() override { return true; }
    bool seesModifierAndLockKeys() override;
    std::uint32_t shiftFlagsPollMs() override { return console_ ? kShiftPollMs : kWaitForever; }
    // A terminal has no typematic command: nothing happens.
    void setTypematic(std::uint8_t, std::uint8_t) override {}
    std::string_view programmingUnavailable() const override {
        return systemKeyboardInterfaceUnavailable();
    }

  private:
    // Takes the key reports at the front of the queue that carry no keystroke, up to the first
    // that changes the shift flags; true when a keystroke is next.
    bool advance();
    bool keyReportsQueued() const;
    std::size_t otherInput() const;
    ShiftState live();
    ShiftState current();

    Terminal& terminal_;
    ShiftStateSource* console_;
    ShiftState seen_;  // the flags as the reports taken so far left them
};

}  // namespace talvo::tui
