/*
 * Turns two ioctl answers of a Linux console into shift flag bytes. The factory probes the
 * terminal once and hands out a source that repeats the query at each read. That source compares
 * the lock bits with those of the read before, so its answers depend on how often it is polled.
 * When a query fails, it gives the last good state again.
 */
#include "platform/console_shift_state.h"

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

constexpr bool has(std::uint8_t state, int bit) {
    return (state >> bit) & 1;
}

}  // namespace

ShiftState consoleShiftState(const ConsoleKeyboard& c) {
    const std::uint8_t s = c.shiftState;
    ShiftState st;
    if (has(s, KG_SHIFTR)) st.flags |= kShiftRight;
    // The plain Shift bit names no side, so it counts as left only while the right bit is clear.
    if (has(s, KG_SHIFTL) || (has(s, KG_SHIFT) && !has(s, KG_SHIFTR))) st.flags |= kShiftLeft;
    const bool leftCtrl = has(s, KG_CTRLL) || (has(s, KG_CTRL) && !has(s, KG_CTRLR));
    if (leftCtrl || has(s, KG_CTRLR)) st.flags |= kShiftCtrl;
    if (leftCtrl) st.flags2 |= kShift2LeftCtrl;
    if (has(s, KG_ALT) || has(s, KG_ALTGR)) st.flags |= kShiftAlt;
    if (has(s, KG_ALT)) st.flags2 |= kShift2LeftAlt;
    if (c.locks & K_SCROLLLOCK) st.flags |= kShiftScrollLock;
    if (c.locks & K_NUMLOCK) st.flags |= kShiftNumLock;
    if (c.locks & K_CAPSLOCK) st.flags |= kShiftCapsLock;
    return st;
}

ShiftState ConsoleShiftState::read() {
    const auto c = query_();
    if (!c) return last_;
    const std::uint64_t now = clock_.nowMs();
    // The first read has nothing to compare with, so a lock already on at the start shows no key
    // press.
    if (previousLocks_) {
        const auto toggled = static_cast<std::uint8_t>(*previousLocks_ ^ c->locks);
        if (toggled & K_NUMLOCK) numShownUntil_ = now + kLockKeyShowMs;
        if (toggled & K_SCROLLLOCK) scrollShownUntil_ = now + kLockKeyShowMs;
    }
    previousLocks_ = c->locks;
    ShiftState st = consoleShiftState(*c);
    if (now < numShownUntil_) st.flags2 |= kShift2NumLockDown;
    if (now < scrollShownUntil_) st.flags2 |= kShift2ScrollLockDown;
    last_ = st;
    return st;
}

std::optional<ConsoleKeyboard> queryConsoleKeyboard(int fd) {
    if (fd < 0) return std::nullopt;
    // One byte serves both ways: it carries the subcode in, and the kernel overwrites it with the
    // modifier bits.
    char arg = TIOCL_GETSHIFTSTATE;
    if (::ioctl(fd, TIOCLINUX, &arg) != 0) return std::nullopt;
    char locks = 0;
    if (::ioctl(fd, KDGKBLED, &locks) != 0 && ::ioctl(fd, KDGETLED, &locks) != 0)
        return std::nullopt;
    ConsoleKeyboard c;
    c.shiftState = static_cast<std::uint8_t>(arg);
    // KDGKBLED also reports the default flags in the upper nibble; the mask drops them.
    c.locks = static_cast<std::uint8_t>(locks & (K_SCROLLLOCK | K_NUMLOCK | K_CAPSLOCK));
    return c;
}

// The source keeps the descriptor number and a reference to the clock, so the clock must outlive
// it.
std::unique_ptr<ShiftStateSource> makeConsoleShiftState(int fd, Clock& clock) {
    if (!queryConsoleKeyboard(fd)) return nullptr;
    return std::make_unique<ConsoleShiftState>([fd] { return queryConsoleKeyboard(fd); }, clock);
}

}  // namespace talvo
