#include "tui/terminal_keyboard.h"

#include "platform/clock.h"

namespace talvo::tui {

bool TerminalKeyboard::findKey() {
    auto& q = terminal_.events();
    for (auto it = q.begin(); it != q.end();) {
        if (it->kind != InputKind::key) {
            ++it;
            continue;
        }
        if (it->key.code != 0 && it->key.action != KeyAction::release) return true;
        it = q.erase(it);  // a release or a lone modifier: the flags already tell it
    }
    return false;
}

bool TerminalKeyboard::keyWaiting() {
    if (findKey()) return true;
    terminal_.poll(0);
    return findKey();
}

bool TerminalKeyboard::waitForKey(std::uint32_t timeoutMs) {
    if (findKey()) return true;
    Clock& clock = terminal_.clock();
    const std::uint64_t end = clock.nowMs() + timeoutMs;
    const std::uint8_t f1 = terminal_.shiftFlags(), f2 = terminal_.shiftFlags2();
    for (;;) {
        const std::uint64_t now = clock.nowMs();
        const auto left = static_cast<std::uint32_t>(end > now ? end - now : 0);
        const std::size_t before = terminal_.events().size();
        terminal_.poll(left);
        if (findKey()) return true;
        if (terminal_.shiftFlags() != f1 || terminal_.shiftFlags2() != f2) return false;
        if (clock.nowMs() >= end) return false;
        if (terminal_.events().size() > before) return false;  // mouse input for the framework
    }
}

std::uint16_t TerminalKeyboard::readKey() {
    while (!findKey())
        terminal_.poll(1000);
    auto& q = terminal_.events();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->kind == InputKind::key) {
            const std::uint16_t code = it->key.code;
            q.erase(it);
            return code;
        }
    }
    return 0;
}

}  // namespace talvo::tui
