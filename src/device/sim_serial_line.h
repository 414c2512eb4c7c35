// The simulated keyboard on a serial line inside the program: its answers are there as soon
// as a frame is complete; a receive without an answer waits out its time on the clock.
#pragma once

#include <deque>
#include <memory>

#include "device/simulated_keyboard.h"
#include "platform/clock.h"
#include "platform/serial_ports.h"

namespace talvo {

class SimSerialLine final : public SerialLine {
  public:
    SimSerialLine(std::shared_ptr<SimulatedKeyboard> keyboard, Clock& clock)
        : keyboard_(std::move(keyboard)), clock_(clock) {
        keyboard_->setClock(&clock_);
    }
    ~SimSerialLine() override {
        keyboard_->endOfInput();
        keyboard_->setClock(nullptr);
    }

    void setModemLines(bool, bool) override {}
    [[nodiscard]] bool send(std::uint8_t byte) override;
    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override;
    std::optional<std::uint8_t> receiveNow() override;

    SimulatedKeyboard& keyboard() { return *keyboard_; }

  private:
    std::shared_ptr<SimulatedKeyboard> keyboard_;
    Clock& clock_;
    std::deque<std::uint8_t> answers_;
};

}  // namespace talvo
