#include "platform/scripted_pc_keyboard.h"

#include <algorithm>

namespace talvo {

void ScriptedPcKeyboard::addKeys(std::uint64_t atMs, std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t w : words) {
        auto pos = std::upper_bound(keys_.begin(), keys_.end(), atMs,
                                    [](std::uint64_t t, const Key& k) { return t < k.atMs; });
        keys_.insert(pos, Key{atMs, w});
    }
}

bool ScriptedPcKeyboard::keyWaiting() {
    return !keys_.empty() && keys_.front().atMs <= clock_.nowMs();
}

bool ScriptedPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    const std::uint64_t now = clock_.nowMs();
    if (!keys_.empty() && keys_.front().atMs <= now + timeoutMs) {
        if (keys_.front().atMs > now)
            clock_.delayMs(static_cast<std::uint32_t>(keys_.front().atMs - now));
        return true;
    }
    clock_.delayMs(timeoutMs);
    return keyWaiting();  // a key the wait itself scheduled
}

std::uint16_t ScriptedPcKeyboard::readKey() {
    if (keys_.empty()) return 0;
    const std::uint64_t now = clock_.nowMs();
    if (keys_.front().atMs > now)
        clock_.delayMs(static_cast<std::uint32_t>(keys_.front().atMs - now));
    const std::uint16_t w = keys_.front().word;
    keys_.pop_front();
    ++read_;
    return w;
}

void ScriptedPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    typematics_.push_back({rate, delay, clock_.nowMs()});
    if (onTypematic) onTypematic(rate, delay);
}

}  // namespace talvo
