/*
 * Checks two answers the rollout code gives about a keyboard setup: why it cannot be programmed,
 * as exact text that is empty when nothing stands in the way, and how many frames programming
 * takes with the milliseconds still to go. Each case starts from a new setup with its keyboard
 * type chosen. The interface flag and the key definitions are then varied around it.
 */
#include "rollout/unit_plan.h"

#include <gtest/gtest.h>

#include "core/keyboard_type.h"
#include "keys/definition_text.h"

namespace talvo {
namespace {

KeyboardSetup setupOf(KeyboardType type) {
    KeyboardSetup s;
    // The type is assigned after newSetup, so it stands whatever that call leaves in the options.
    s.newSetup();
    s.options.keyboardType = type;
    return s;
}

TEST(UnitPlan, WhatCannotBeProgrammedIsSaidBeforeAnythingIsSent) {
    KeyboardSetup macros = setupOf(KeyboardType::noMacros);
    // "[F1]12" is three keystrokes where the type takes one. Text that does not convert becomes an
    // empty definition, and the case below then fails on its message.
    macros.keyAt(2, 3).lower() = bracketToDefinition("[F1]12", KeyboardLanguage::usa).value_or("");
    KeyboardSetup full = setupOf(KeyboardType::preh);
    // No key is left short: the space runs out on the sum of all definitions, not on one key's
    // length.
    for (auto& k : full.grid)
        for (auto& d : k.definition)
            d = bracketToDefinition("[F1][F2][F3][F4][F5][F6][F7][F8][F9][F10][F11][F12]",
                                    KeyboardLanguage::usa)
                    .value_or("");
    const struct {
        KeyboardSetup setup;
        bool keyboardInterface;
        std::string why;
    } cases[] = {
        {setupOf(KeyboardType::reserved), false, "keyboard type 3 (Reserved) is not programmed"},
        {macros, false,
         "Layout contains MACROS !! (key 2,3; a No Macros keyboard takes one key each)"},
        {setupOf(KeyboardType::noMacros), true,
         "a No Macros keyboard is programmed over a serial port only"},
        {setupOf(KeyboardType::reducedMacros), true,
         "a Reduced Macros keyboard is programmed over a serial port only"},
        {full, false, "Macros exceeded available space."},
        {setupOf(KeyboardType::noMacros), false, ""},
        {setupOf(KeyboardType::slatePad), true, ""},
        {setupOf(KeyboardType::cherry), false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whyNotProgrammable(c.setup, c.keyboardInterface), c.why) << c.why;
}

TEST(UnitPlan, FramesAndTheTimeLeftFromThePauses) {
    const UnitPlan none = planUnit(setupOf(KeyboardType::noMacros), false);
    EXPECT_EQ(none.frames, 89);  // 84 keys and 5 option frames
    // 89 frames of 17 ms and a closing pause of 200 ms make 1713. The closing pause is dropped too
    // once all 89 are counted.
    EXPECT_EQ(none.msLeft(0), 89 * 17 + 200);
    EXPECT_EQ(none.msLeft(89), 0);
    const UnitPlan reduced = planUnit(setupOf(KeyboardType::reducedMacros), false);
    EXPECT_EQ(reduced.frames, 104);  // 103 words and the end frame
    EXPECT_EQ(reduced.msLeft(0), 104 * 17 + 11);
    const UnitPlan serial = planUnit(setupOf(KeyboardType::preh), false);
    EXPECT_EQ(serial.frames, 205);  // addresses 1 to 204 and the end mark
    // 205 - 100 leaves 105 frames of 14 ms, 1470 in all, with no closing pause.
    EXPECT_EQ(serial.msLeft(100), 105 * 14);
    const UnitPlan keyboard = planUnit(setupOf(KeyboardType::preh), true);
    EXPECT_EQ(keyboard.frames, 205);
    EXPECT_EQ(keyboard.msLeft(204), 19 + 600);
}

}  // namespace
}  // namespace talvo
