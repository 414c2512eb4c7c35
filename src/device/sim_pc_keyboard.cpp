/*
 * Merges two key sources, the simulated keyboard and the optional user keyboard, into one, with
 * simulated keys read first. Simulated keys carry a due time, so waiting means sleeping until the
 * next one is due or the user types. Commands from the program are passed to the simulated
 * keyboard with the current clock time.
 */
#include "device/sim_pc_keyboard.h"

#include <algorithm>

namespace talvo {

SimPcKeyboard::~SimPcKeyboard() = default;

SimulatedKeyboard& SimPcKeyboard::keyboard() {
    // The factory must return a keyboard, since the result is dereferenced unchecked.
    if (!keyboard_) keyboard_ = make_();
    return *keyboard_;
}

bool SimPcKeyboard::keyWaiting() {
    return keyboard().keyReady(clock_.nowMs()) || (user_ && user_->keyWaiting());
}

bool SimPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    // Comes before the loop because it may queue the corner keys, which nextKeyAt must then see.
    keyboard().listening(clock_.nowMs());
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    for (;;) {
        const std::uint64_t now = clock_.nowMs();
        if (keyWaiting()) return true;
        if (now >= end) return false;
        std::uint64_t until = end;
        // Clamping to now keeps the unsigned subtraction below from wrapping.
        if (auto next = keyboard().nextKeyAt()) until = std::min(until, std::max(*next, now));
        const auto slice = static_cast<std::uint32_t>(until - now);
        if (user_) {
            const std::uint8_t f1 = user_->shiftFlags(), f2 = user_->extendedShiftFlags();
            if (user_->waitForKey(slice)) return true;
            if (user_->shiftFlags() != f1 || user_->extendedShiftFlags() != f2) return false;
        } else {
            clock_.delayMs(slice);
        }
    }
}

std::uint16_t SimPcKeyboard::readKey() {
    for (;;) {
        if (keyboard().keyReady(clock_.nowMs())) return keyboard().takeKey();
        if (user_ && user_->keyWaiting()) return user_->readKey();
        const auto next = keyboard().nextKeyAt();
        if (!next && !user_) return 0;  // nothing will ever be typed
        waitForKey(1000);
    }
}

void SimPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    keyboard().typematic(rate, delay, clock_.nowMs());
}

void SimPcKeyboard::programModeWait(bool waiting) {
    keyboard().programModeWait(waiting, clock_.nowMs());
}

void SimPcKeyboard::linkInUse(bool inUse) {
    // Only the start of use is reported; the end is ignored.
    if (inUse && opened_) opened_(keyboard());
}

}  // namespace talvo
