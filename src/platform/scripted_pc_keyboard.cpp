/*
 * Plays back scripted keystrokes and shift-flag changes against a clock. Both queues are kept in
 * time order, so the front entry is the next one due. keyWaiting and the flag queries only look at
 * the time, while waitForKey and readKey may pass time on the clock to reach an event. Flag
 * changes are applied lazily, when the flags are asked for or a wait runs.
 */
#include "platform/scripted_pc_keyboard.h"

#include <algorithm>
#include <stdexcept>

namespace talvo {

void ScriptedPcKeyboard::addKeys(std::uint64_t atMs, std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t w : words) {
        // upper_bound places a key after those with the same time, so the words of one call, and
        // of successive calls for one time, are read in the order they were added.
        auto pos = std::upper_bound(keys_.begin(), keys_.end(), atMs,
                                    [](std::uint64_t t, const Key& k) { return t < k.atMs; });
        keys_.insert(pos, Key{atMs, w});
    }
}

void ScriptedPcKeyboard::addShiftFlags(std::uint64_t atMs, std::uint8_t flags,
                                       std::uint8_t extended) {
    auto pos = std::upper_bound(flags_.begin(), flags_.end(), atMs,
                                [](std::uint64_t t, const Flags& f) { return t < f.atMs; });
    flags_.insert(pos, Flags{atMs, flags, extended});
}

void ScriptedPcKeyboard::applyFlags() {
    // Changes that came due together are applied in order and the last one stays: with entries at
    // 10 and 20 and the clock at 25, the values of 20 remain.
    while (!flags_.empty() && flags_.front().atMs <= clock_.nowMs()) {
        shift_ = flags_.front().flags;
        extendedShift_ = flags_.front().extended;
        flags_.pop_front();
    }
}

std::uint8_t ScriptedPcKeyboard::shiftFlags() {
    applyFlags();
    return shift_;
}

std::uint8_t ScriptedPcKeyboard::extendedShiftFlags() {
    applyFlags();
    return extendedShift_;
}

bool ScriptedPcKeyboard::keyWaiting() {
    return !keys_.empty() && keys_.front().atMs <= clock_.nowMs();
}

bool ScriptedPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    ++waits_;
    longestWait_ = std::max(longestWait_, timeoutMs);
    applyFlags();
    if (keyWaiting()) return true;
    // Wakes at the next keystroke or change of the shift flags, whichever comes first.
    if (timeoutMs == kWaitForever && keys_.empty() && flags_.empty())
        throw std::logic_error("the scripted keyboard is waited on for ever with nothing to come");
    const std::uint64_t now = clock_.nowMs();
    std::uint64_t next = now + timeoutMs;
    if (!keys_.empty()) next = std::min(next, keys_.front().atMs);
    // A flag change can end the wait early with no key. At time 100 with a time-out of 50, flags
    // due at 120 and a key at 130, the wait lasts 20 ms and returns false.
    if (!flags_.empty()) next = std::min(next, flags_.front().atMs);
    if (next > now) clock_.delayMs(static_cast<std::uint32_t>(next - now));
    applyFlags();
    return keyWaiting();  // also a key the wait itself scheduled
}

std::uint16_t ScriptedPcKeyboard::readKey() {
    if (keys_.empty()) return 0;
    const std::uint64_t now = clock_.nowMs();
    // A key that is not due yet is waited for on the clock; 0 is returned only for an empty script
    // or a scripted word of 0.
    if (keys_.front().atMs > now)
        clock_.delayMs(static_cast<std::uint32_t>(keys_.front().atMs - now));
    const std::uint16_t w = keys_.front().word;
    keys_.pop_front();
    ++read_;
    return w;
}

void ScriptedPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    typematics_.push_back({rate, delay, clock_.nowMs()});
    // Called after the command is recorded, so the callback already finds it in typematics().
    if (onTypematic) onTypematic(rate, delay);
}

}  // namespace talvo
