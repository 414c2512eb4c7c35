/*
 * Runs key menu choices through applyKeyMenuChoice with a scripted editor in place of the real
 * one, and checks what is left in the key's three definitions, its key code and the shapes. For
 * each editor that opens, ScriptedEditor hands back one prepared closing key and text, and notes
 * the level and text it opened on. A test loads `runs`, applies a choice to key 3,4 and compares
 * the setup and the notes.
 */
#include "layout/key_level_menu.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/commands.h"

namespace talvo {
namespace {

constexpr std::uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kUp = 0x4800, kDown = 0x5000;

// Plays editor runs in order and records which level and text each one opened on.
struct ScriptedEditor {
    std::deque<LevelEdit> runs;
    std::vector<std::pair<int, std::string>> opened;
    LevelEditor fn() {
        // The function keeps a pointer to this object, so the ScriptedEditor must outlive it.
        return [this](std::string_view text, KeyLevel level) {
            opened.emplace_back(levelNumber(level), std::string(text));
            // front() of an empty deque is undefined: script at least as many runs as editors will
            // open.
            LevelEdit e = runs.front();
            runs.pop_front();
            return e;
        };
    }
};

KeyboardSetup setupWith(std::string_view lower, std::string_view func1 = "",
                        std::string_view func2 = "") {
    KeyboardSetup s;
    s.newSetup();
    KeyEntry& k = s.keyAt(3, 4);
    k.definition[0] = lower;
    k.definition[1] = func1;
    k.definition[2] = func2;
    return s;
}

TEST(KeyLevelMenu, LevelWalkStoresOnEnterUpAndDown) {
    KeyboardSetup s = setupWith("L", "F1", "F2");
    ScriptedEditor ed;
    // Down stores f1 and opens Func2; Tab stores nothing and opens Func2 again on F2; Up stores
    // f2, then f1b, then low. Nothing lies above Lower, so it opens again on low, and Esc ends the
    // walk.
    ed.runs = {{kDown, "f1"}, {kTab, "ignored"}, {kUp, "f2"},
               {kUp, "f1b"},  {kUp, "low"},      {kEsc, "discarded"}};
    EXPECT_TRUE(applyKeyMenuChoice(s, 3, 4, cmdEditFunc1, ed.fn()));
    EXPECT_EQ(ed.opened, (std::vector<std::pair<int, std::string>>{
                             {2, "F1"}, {3, "F2"}, {3, "F2"}, {2, "f1"}, {1, "L"}, {1, "low"}}));
    const KeyEntry& k = s.keyAt(3, 4);
    EXPECT_EQ(k.definition[0], "low");  // Esc keeps what earlier editors stored
    EXPECT_EQ(k.definition[1], "f1b");
    EXPECT_EQ(k.definition[2], "f2");
}

TEST(KeyLevelMenu, NulOpensEmptyAndStaysUnlessStored) {
    KeyboardSetup s = setupWith("NUL");
    ScriptedEditor ed;
    ed.runs = {{kEsc, "x"}};
    applyKeyMenuChoice(s, 3, 4, cmdEditLower, ed.fn());
    EXPECT_EQ(ed.opened.front().second, "");
    EXPECT_EQ(s.keyAt(3, 4).definition[0], "NUL");
    // The editor opened empty on NUL, so Enter without typing replaces NUL with an empty
    // definition.
    ed.runs = {{kEnter, ""}};
    applyKeyMenuChoice(s, 3, 4, cmdEditLower, ed.fn());
    EXPECT_EQ(s.keyAt(3, 4).definition[0], "");
}

TEST(KeyLevelMenu, FuncRolesAndKeysWithTheirOwnCode) {
    KeyboardSetup s = setupWith("\xF9x\xF9", "\xF9y\xF9", "\xF9z\xF9");
    ScriptedEditor ed;
    // No runs are scripted: giving a key a Func role must not open an editor.
    EXPECT_TRUE(applyKeyMenuChoice(s, 3, 4, cmdMakeFunc1Toggle, ed.fn()));
    const KeyEntry& k = s.keyAt(3, 4);
    EXPECT_EQ(k.definition[0], "Func1Tgl");
    EXPECT_TRUE(k.definition[1].empty());
    EXPECT_TRUE(k.definition[2].empty());
    EXPECT_EQ(k.keyCode, std::string("\xDD\x80"));
    applyKeyMenuChoice(s, 3, 4, cmdMakeFunc1, ed.fn());
    EXPECT_EQ(s.keyAt(3, 4).keyCode, std::string("\xAA\x80"));
    // Editing the Lower level of a Func key starts from an empty definition.
    ed.runs = {{kEsc, ""}};
    applyKeyMenuChoice(s, 3, 4, cmdEditLower, ed.fn());
    EXPECT_EQ(ed.opened.back(), (std::pair<int, std::string>{1, ""}));
    // Empty although Esc ended the editor: the old role is gone for good, where NUL above survived
    // an Esc.
    EXPECT_TRUE(s.keyAt(3, 4).definition[0].empty());
    // A key programmed by its own code loses that Lower whatever level is edited.
    KeyboardSetup coded = setupWith(">1C");
    ed.runs = {{kEsc, ""}};
    applyKeyMenuChoice(coded, 3, 4, cmdEditFunc2, ed.fn());
    EXPECT_TRUE(coded.keyAt(3, 4).definition[0].empty());
    EXPECT_FALSE(applyKeyMenuChoice(coded, 3, 4, 0, ed.fn()));
}

TEST(KeyLevelMenu, StoringOnAnotherTypeClearsEveryShape) {
    for (const KeyboardType type : {KeyboardType::preh, KeyboardType::cherry}) {
        KeyboardSetup s = setupWith("a");
        s.options.keyboardType = type;
        s.keyAt(3, 4).shape = kJoinRight;
        s.keyAt(3, 5).shape = kJoinLeft;
        ScriptedEditor ed;
        ed.runs = {{kEnter, "b"}};
        applyKeyMenuChoice(s, 3, 4, cmdEditLower, ed.fn());
        // The key stored is 3,4, the one looked at is its neighbour 3,5: on preh a single store
        // clears shapes beyond the edited key.
        EXPECT_EQ(s.keyAt(3, 5).shape, type == KeyboardType::cherry ? kJoinLeft : 0)
            << typeNumber(type);
    }
}

}  // namespace
}  // namespace talvo
