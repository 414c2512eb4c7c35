// The PC keyboard read from the controlling terminal, for batch runs without a keyboard
// backend: typed bytes become keystroke words through the input decoder, the same words the
// interactive program reads (the keypad in application mode, Alt as an Esc prefix, the kitty
// keyboard protocol where the terminal offers it, the Linux console's shift state on a virtual
// console); typematic commands go nowhere. On first use the terminal is taken for its keys (no
// echo, no line editing, signals stay on; platform/terminal_device.h) and asked for the kitty
// protocol; it is given back at the end, on a signal, after a crash and around a stop. A
// hang-up (end of file, EIO or POLLHUP on the terminal) ends the program as SIGHUP does.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/input_decoder.h"
#include "platform/pc_keyboard.h"
#include "platform/shift_state.h"
#include "platform/terminal_device.h"

namespace talvo {

class TerminalPcKeyboard final : public PcKeyboard {
  public:
    // `terminal` is the one to read (standard input); when it is no terminal nothing is read.
    // TERM in `environment` tells a Linux console that does not say so itself.
    TerminalPcKeyboard(std::unique_ptr<TerminalDevice> terminal, Clock& clock,
                       const Environment& environment);
    ~TerminalPcKeyboard() override;
    TerminalPcKeyboard(const TerminalPcKeyboard&) = delete;
    TerminalPcKeyboard& operator=(const TerminalPcKeyboard&) = delete;

    bool keyWaiting() override;
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return state().flags; }
    std::uint8_t extendedShiftFlags() override { return state().flags2; }
    bool enhanced() override { return true; }
    bool seesModifierAndLockKeys() override;
    void setTypematic(std::uint8_t, std::uint8_t) override {}

    // Gives the terminal back (also done by the destructor).
    void stop();

  private:
    bool start();
    // Reads what the terminal sent, waiting up to `timeoutMs` for it; false when nothing came.
    bool pump(std::uint32_t timeoutMs);
    void takeEvents();
    ShiftState state();

    std::unique_ptr<TerminalDevice> terminal_;
    Clock& clock_;
    bool linuxTerm_ = false;  // TERM=linux
    bool started_ = false;
    bool usable_ = false;
    bool answered_ = false;  // the device attributes came: no answer is on its way any more
    bool stopping_ = false;  // giving the terminal back: a hang-up then ends nothing
    InputDecoder decoder_;
    std::unique_ptr<ShiftStateSource> console_;
    std::deque<std::uint16_t> keys_;
};

}  // namespace talvo
