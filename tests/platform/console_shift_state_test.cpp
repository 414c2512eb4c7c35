// The Linux console's shift state, from made-up answers of its ioctls.
#include "platform/console_shift_state.h"

#include <gtest/gtest.h>

// After gtest: the kernel's keyboard header defines names that <sys/wait.h> uses.
#include <linux/kd.h>
#include <linux/keyboard.h>

#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

constexpr std::uint8_t bit(int kg) {
    return static_cast<std::uint8_t>(1 << kg);
}

TEST(ConsoleShiftState, KernelShiftStateAndLockFlagsToFlagBytes) {
    struct Case {
        std::uint8_t shift, locks;
        ShiftState want;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},
        {bit(KG_SHIFT), 0, {kShiftLeft, 0}},  // the default keymap: "Shift" for both keys
        {bit(KG_SHIFT) | bit(KG_SHIFTR), 0, {kShiftRight, 0}},
        {bit(KG_SHIFTL) | bit(KG_SHIFTR), 0, {kShiftLeft | kShiftRight, 0}},
        {bit(KG_CTRL), 0, {kShiftCtrl, kShift2LeftCtrl}},
        {bit(KG_CTRL) | bit(KG_CTRLR), 0, {kShiftCtrl, 0}},
        {bit(KG_ALT), 0, {kShiftAlt, kShift2LeftAlt}},
        {bit(KG_ALTGR), 0, {kShiftAlt, 0}},  // the right Alt key
        {0,
         K_SCROLLLOCK | K_NUMLOCK | K_CAPSLOCK,
         {kShiftScrollLock | kShiftNumLock | kShiftCapsLock, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(consoleShiftState({c.shift, c.locks}), c.want)
            << int(c.shift) << " " << int(c.locks);
}

TEST(ConsoleShiftState, ALockKeyPressShowsAsHeldOnceForAMoment) {
    VirtualClock clock;
    ConsoleKeyboard now;
    bool answers = true;
    ConsoleShiftState source(
        [&]() -> std::optional<ConsoleKeyboard> {
            if (!answers) return std::nullopt;
            return now;
        },
        clock);
    EXPECT_EQ(source.read(), (ShiftState{0, 0}));  // the state at start is no press
    now.locks = K_NUMLOCK;                         // Num Lock pressed
    EXPECT_EQ(source.read(), (ShiftState{kShiftNumLock, kShift2NumLockDown}));
    clock.delayMs(kLockKeyShowMs - 1);
    EXPECT_EQ(source.read().flags2, kShift2NumLockDown);  // read again and again: one press
    clock.delayMs(1);
    EXPECT_EQ(source.read(), (ShiftState{kShiftNumLock, 0}));
    now.locks = K_NUMLOCK | K_SCROLLLOCK;
    now.shiftState = bit(KG_ALT);
    EXPECT_EQ(source.read(), (ShiftState{kShiftNumLock | kShiftScrollLock | kShiftAlt,
                                         kShift2ScrollLockDown | kShift2LeftAlt}));
    answers = false;  // a console that stops answering keeps its last state
    EXPECT_EQ(source.read().flags, kShiftNumLock | kShiftScrollLock | kShiftAlt);
    EXPECT_FALSE(makeConsoleShiftState(-1, clock));
}

}  // namespace
}  // namespace talvo
