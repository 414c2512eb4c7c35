// The PC keyboard read from the controlling terminal, for batch runs without a keyboard
// backend: typed bytes become keystroke words (US layout; the keypad keys where the terminal
// sends its application-keypad sequences); typematic commands go nowhere. The terminal is put
// into a non-canonical, non-echoing mode on first use and given back its settings at the end,
// also when a signal ends the program.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/pc_keyboard.h"

namespace talvo {

// Keystroke words for a chunk of terminal input (sequences are not split across chunks).
std::vector<std::uint16_t> decodeTerminalKeys(std::string_view bytes);

class TerminalPcKeyboard final : public PcKeyboard {
  public:
    // `fd` is the terminal to read (standard input); when it is not a terminal nothing is read.
    TerminalPcKeyboard(int fd, Clock& clock);
    ~TerminalPcKeyboard() override;

    bool keyWaiting() override;
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override;
    std::uint8_t shiftFlags() override { return 0; }
    std::uint8_t extendedShiftFlags() override { return 0; }
    bool enhanced() override { return true; }
    void setTypematic(std::uint8_t, std::uint8_t) override {}

  private:
    bool start();
    bool pump(int timeoutMs);

    int fd_;
    Clock& clock_;
    bool started_ = false;
    bool usable_ = false;
    std::deque<std::uint16_t> keys_;
};

}  // namespace talvo
