/*
 * Hands each sent byte to the simulated keyboard at once and queues its answer. Answers arise only
 * in send, so receive on an empty queue just lets the time pass.
 */
#include "device/sim_serial_line.h"

namespace talvo {

bool SimSerialLine::send(std::uint8_t byte) {
    for (char c : keyboard_->receive(byte))
        answers_.push_back(static_cast<std::uint8_t>(c));
    return true;
}

std::optional<std::uint8_t> SimSerialLine::receive(std::uint32_t timeoutMs) {
    if (answers_.empty()) {
        clock_.delayMs(timeoutMs);
        return std::nullopt;
    }
    return receiveNow();
}

std::optional<std::uint8_t> SimSerialLine::receiveNow() {
    if (answers_.empty()) return std::nullopt;
    const std::uint8_t b = answers_.front();
    answers_.pop_front();
    return b;
}

}  // namespace talvo
