/*
 * Checks the list of keys the Special menu must offer when the keyboard cannot deliver them
 * itself. The same scripted keyboard is switched between seeing and not seeing modifier and lock
 * keys, and the list goes from empty to eight entries. Each entry's token, command and label are
 * then held against the key names and the menu's own commands.
 */
#include "editor/missing_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "core/commands.h"
#include "keys/key_code.h"
#include "platform/clock.h"
#include "platform/scripted_pc_keyboard.h"

namespace talvo {
namespace {

TEST(MissingKeys, SpecialMenuExtrasOnlyWhereTheKeyboardCannotDeliverThem) {
    VirtualClock clock;
    ScriptedPcKeyboard kb(clock);
    kb.setSeesModifierAndLockKeys(true);
    EXPECT_TRUE(specialMenuExtras(kb).empty());
    kb.setSeesModifierAndLockKeys(false);
    const auto extras = specialMenuExtras(kb);
    std::vector<std::string_view> tokens;
    std::set<char> hotKeys;
    for (const SpecialMenuExtra& e : extras) {
        tokens.push_back(e.token);
        EXPECT_FALSE(nameToKeyCode(e.token, 0).isNone()) << e.token;  // a key a definition holds
        EXPECT_EQ(specialMenuExtraToken(e.command), e.token);
        EXPECT_GT(e.command, cmdSpecialMacroKey);  // after the menu's own items
        ASSERT_EQ(e.label[0], '~');
        // The character between the tildes is the hot key; the set drops repeats, so the size
        // check after the loop fails if two extras share one.
        hotKeys.insert(e.label[1]);
    }
    EXPECT_EQ(tokens, (std::vector<std::string_view>{"LShft", "RShft", "LCtrl", "RCtrl", "LAlt",
                                                     "RAlt", "Num", "F12"}));
    EXPECT_EQ(hotKeys.size(), extras.size());
    EXPECT_EQ(specialMenuExtraToken(cmdSpecialDelay), "");
    EXPECT_EQ(kModeSwitchHint.size(), kSubstituteModeSwitchHint.size());
}

}  // namespace
}  // namespace talvo
