// The simulated keyboard on the keyboard interface leaves the user's own keys and shift state
// to the program.
#include "device/sim_pc_keyboard.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/scripted_pc_keyboard.h"

namespace talvo {
namespace {

TEST(SimPcKeyboard, TheUsersKeysAndShiftStateStillReachTheProgram) {
    VirtualClock clock;
    ScriptedPcKeyboard user(clock);
    user.addKey(10, kbF7);
    user.setShiftFlags(kShiftLeft, 0);
    SimPcKeyboard kbd([] { return std::make_unique<SimulatedKeyboard>(SimOptions{}, nullptr); },
                      clock, &user);
    ASSERT_TRUE(kbd.waitForKey(100));
    EXPECT_EQ(kbd.readKey(), kbF7);
    EXPECT_EQ(kbd.shiftFlags(), kShiftLeft);
    EXPECT_TRUE(kbd.seesModifierAndLockKeys());  // as the user's keyboard does
    user.setSeesModifierAndLockKeys(false);
    EXPECT_FALSE(kbd.seesModifierAndLockKeys());
    // What the simulated keyboard types comes through as well: the corner keys' signature.
    kbd.programModeWait(true);
    std::vector<std::uint16_t> words;
    while (words.size() < 3 && kbd.waitForKey(1000))
        words.push_back(kbd.readKey());
    EXPECT_EQ(words, (std::vector<std::uint16_t>{kbPadStar, kbPadPlus, kbPadMinus}));
}

}  // namespace
}  // namespace talvo
