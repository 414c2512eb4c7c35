/*
 * Tests the key reader on a scripted PC keyboard, once where the keyboard reports modifier and
 * lock keys and once where it does not. That one setting decides the mode hint, the extra tokens
 * for the Special menu and whether F12 is read as itself or as Scroll Lock. The scroll lock state
 * is kept by the reader between reads, so the order of the reads matters.
 */
#include "editor/pc_key_reader.h"

#include <gtest/gtest.h>

#include "editor/extras_menu.h"
#include "keys/key_code.h"
#include "platform/key_codes.h"
#include "platform/scripted_pc_keyboard.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

struct PcKeyReaderTest : ::testing::Test {
    test::TestContext t{false};
    // Declared after the context, whose clock it runs on, and before the reader that uses it.
    ScriptedPcKeyboard kb{t.tp.clock};
    PcKeyReader keys{kb};
};

TEST_F(PcKeyReaderTest, AKeyboardThatSeesEveryKeyNeedsNoSubstitutes) {
    kb.setSeesModifierAndLockKeys(true);
    EXPECT_EQ(keys.modeHint(), "(Scrl toggles Mode)");
    EXPECT_TRUE(keys.extraSpecialTokens().empty());
    kb.addShiftFlags(10, kShiftLeft, 0);
    kb.addShiftFlags(90, 0, 0);
    kb.addKey(100, kbF12);
    EXPECT_EQ(keys.read(EditorMode::editing).name, "LShft");
    EXPECT_EQ(keys.read(EditorMode::editing).name, "F12");
    EXPECT_FALSE(keys.scrollLock());
}

TEST_F(PcKeyReaderTest, ElsewhereF12SwitchesTheModeAndTheSpecialMenuOffersTheRest) {
    kb.setSeesModifierAndLockKeys(false);
    EXPECT_EQ(keys.modeHint(), "(F12 toggles Mode) ");
    // Both hints are 19 characters long; the F12 one ends in a space to make up for its shorter
    // key name.
    EXPECT_EQ(keys.modeHint().size(), std::string_view("(Scrl toggles Mode)").size());
    const std::vector<std::string> tokens = keys.extraSpecialTokens();
    EXPECT_EQ(tokens, (std::vector<std::string>{"LShft", "RShft", "LCtrl", "RCtrl", "LAlt", "RAlt",
                                                "Num", "F12"}));
    for (const std::string& token : tokens)
        EXPECT_FALSE(nameToKeyCode(token, KeyboardLanguage::usa).isNone())
            << token;  // tokens a definition holds
    // As the Special menu shows them, after its own items.
    const std::vector<SpecialItem> items = specialItems(t.ctx.setup.options, tokens);
    // Six items of the menu's own and eight extras; the extras start at index 6 and take the
    // letters A to H, where the menu's own items use digits.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[6].label, "~A~. Left Shift alone (LShft)");
    EXPECT_EQ(items[13].label, "~H~. F12 key (F12)");
    // F12 comes as the Scroll Lock key, and the state the editor follows toggles.
    kb.addKeys(10, {kbF12, kbF12});
    EXPECT_FALSE(keys.scrollLock());
    EXPECT_EQ(keys.read(EditorMode::keyEntry).code, 0xFF10);
    EXPECT_TRUE(keys.scrollLock());
    EXPECT_EQ(keys.read(EditorMode::special).name, "ScrLock");
    EXPECT_FALSE(keys.scrollLock());
}

}  // namespace
}  // namespace talvo
