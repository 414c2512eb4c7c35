#include "tui/terminal_keyboard.h"

#include <algorithm>

#include "platform/clock.h"

namespace talvo::tui {
namespace {

constexpr std::uint32_t kReadSliceMs = 1000;

bool isKeystroke(const InputEvent& e) {
    return e.kind == InputKind::key && e.key.code != 0 && e.key.action != KeyAction::release;
}

}  // namespace

ShiftState TerminalKeyboard::live() {
    if (!console_) return {terminal_.shiftFlags(), terminal_.shiftFlags2()};
    ShiftState s = console_->read();
    s.flags = static_cast<std::uint8_t>(s.flags | (terminal_.shiftFlags() & kShiftInsert));
    return s;
}

bool TerminalKeyboard::keyReportsQueued() const {
    const auto& q = terminal_.events();
    return std::any_of(q.begin(), q.end(),
                       [](const InputEvent& e) { return e.kind == InputKind::key; });
}

std::size_t TerminalKeyboard::otherInput() const {
    const auto& q = terminal_.events();
    return static_cast<std::size_t>(std::count_if(
        q.begin(), q.end(), [](const InputEvent& e) { return e.kind != InputKind::key; }));
}

ShiftState TerminalKeyboard::current() {
    if (!keyReportsQueued()) seen_ = live();
    return seen_;
}

bool TerminalKeyboard::advance() {
    auto& q = terminal_.events();
    for (auto it = q.begin(); it != q.end();) {
        if (it->kind == InputKind::paste) {
            // Keys read one by one have no place for pasted text, and it never acts as keys.
            it = q.erase(it);
            continue;
        }
        if (it->kind != InputKind::key) {
            ++it;
            continue;
        }
        if (isKeystroke(*it)) return true;
        // A release, or a key without keystroke (a lone modifier or lock key): the flags it
        // carries are what it tells. The console's state is read instead where there is one.
        const ShiftState s{it->shiftFlags, it->shiftFlags2};
        it = q.erase(it);
        if (!console_ && s != seen_) {
            seen_ = s;
            return false;
        }
    }
    seen_ = live();
    return false;
}

bool TerminalKeyboard::keyWaiting() {
    const ShiftState before = seen_;
    if (advance()) return true;
    if (keyReportsQueued() || seen_ != before) return false;  // a change of the flags comes first
    terminal_.poll(0);
    return advance();
}

bool TerminalKeyboard::waitForKey(std::uint32_t timeoutMs) {
    Clock& clock = terminal_.clock();
    const bool forever = timeoutMs == kWaitForever;
    const std::uint64_t end = clock.nowMs() + timeoutMs;
    const ShiftState before = current();
    for (;;) {
        if (advance()) return true;
        if (seen_ != before) return false;
        const std::uint64_t now = clock.nowMs();
        if (!forever && now >= end) return false;
        // The console wakes nobody when its shift state changes: look at it every few ms.
        const std::uint64_t slice =
            std::min<std::uint64_t>(forever ? kWaitForever : end - now, shiftFlagsPollMs());
        const std::size_t others = otherInput();
        terminal_.poll(static_cast<std::uint32_t>(slice));
        if (otherInput() > others && !keyReportsQueued()) return false;  // input for the framework
    }
}

std::uint16_t TerminalKeyboard::readKey() {
    while (!advance()) {
        if (!keyReportsQueued()) terminal_.poll(kReadSliceMs);
    }
    auto& q = terminal_.events();
    const auto it = std::find_if(q.begin(), q.end(), isKeystroke);
    InputEvent e = *it;
    q.erase(it);
    std::uint16_t code = e.key.code;
    // The console's application keypad sends its digits whatever the Num Lock state; the
    // console's lock state tells which the key was.
    if (console_ && e.key.keypad && e.key.modifiers == 0)
        code = keypadWordForNumLock(code, (live().flags & kShiftNumLock) != 0);
    return code;
}

bool TerminalKeyboard::seesModifierAndLockKeys() {
    return console_ != nullptr || terminal_.reportsModifierKeys();
}

}  // namespace talvo::tui
