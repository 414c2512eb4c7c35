// The undo history: undo and redo are exact, the file's state is known across undos, and the
// history keeps its limit.
#include "core/setup_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/setup_file.h"

namespace talvo {
namespace {

KeyboardSetup freshSetup() {
    KeyboardSetup setup;
    setup.newSetup();
    setup.options.keyboardType = KeyboardType::cherry;
    return setup;
}

// One random user action: a definition, a cleared key, a repeat flag, a shape, an option, a
// stripe-reader key, or several keys at once (as a shape or a paste changes them).
void randomAction(KeyboardSetup& setup, std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    KeyEntry& key = setup.key(1 + pick(kKeyCount));
    switch (pick(7)) {
        case 0:
            key.definition[static_cast<std::size_t>(pick(3))] =
                keyToken(std::string(1, static_cast<char>('a' + pick(26))));
            break;
        case 1:
            key.definition = {};
            key.repeatLevels = 0;
            break;
        case 2:
            key.repeatLevels ^= static_cast<std::uint8_t>(1 << pick(3));
            break;
        case 3:
            key.shape ^= kJoinRight;
            break;
        case 4:
            setup.options.keyClick ^= 1;
            setup.options.keyDelayTime = std::to_string(pick(256));
            break;
        case 5:
            setup.msr.headerKey = keyToken("F" + std::to_string(1 + pick(12)));
            break;
        default:
            for (int i = 0; i < 4; ++i)
                setup.key(1 + pick(kKeyCount)).definition[0] = keyToken("Enter");
            break;
    }
}

TEST(SetupHistory, UndoAndRedoGiveBackExactlyTheSavedBytes) {
    std::mt19937 random(20261226);
    for (int round = 0; round < 20; ++round) {
        KeyboardSetup setup = freshSetup();
        SetupHistory history;
        // files[i]: the bytes a save writes after i steps.
        std::vector<std::string> files = {encodeSetupFile(setup)};
        std::size_t at = 0;
        for (int action = 0; action < 200; ++action) {
            const auto what = random() % 10;
            if (what < 3 && history.canUndo()) {
                history.undo(setup);
                --at;
            } else if (what < 5 && history.canRedo()) {
                history.redo(setup);
                ++at;
            } else {
                const KeyboardSetup before = setup;
                randomAction(setup, random);
                if (history.record(before, setup)) {
                    files.resize(++at);
                    files.push_back(encodeSetupFile(setup));
                }
            }
            ASSERT_EQ(encodeSetupFile(setup), files[at])
                << "round " << round << " action " << action;
        }
        while (history.undo(setup)) {
        }
        EXPECT_EQ(encodeSetupFile(setup), files[0]);
        EXPECT_FALSE(history.changed());
    }
}

TEST(SetupHistory, KnowsWhetherTheSetupDiffersFromItsFile) {
    KeyboardSetup setup = freshSetup();
    SetupHistory history;
    EXPECT_FALSE(history.changed());
    auto edit = [&](const char* text) {
        const KeyboardSetup before = setup;
        setup.key(5).lower() = keyToken(text);
        history.record(before, setup, 5);
    };
    edit("a");
    EXPECT_TRUE(history.changed());
    history.undo(setup);
    EXPECT_FALSE(history.changed());  // back to the loaded state
    history.redo(setup);
    history.markSaved();
    EXPECT_FALSE(history.changed());
    history.undo(setup);
    EXPECT_TRUE(history.changed());  // the file holds the redone state
    edit("b");                       // the saved state can no longer be reached
    history.undo(setup);
    EXPECT_TRUE(history.changed());

    history.clear();
    EXPECT_FALSE(history.changed());
    EXPECT_FALSE(history.canUndo());
    history.clear(false);  // after a keys import
    EXPECT_TRUE(history.changed());
    const KeyboardSetup same = setup;
    EXPECT_FALSE(history.record(same, setup));  // nothing changed, nothing recorded
}

TEST(SetupHistory, StepsNameTheirKeyAndTheLimitDropsTheOldest) {
    KeyboardSetup setup = freshSetup();
    SetupHistory history(3);
    for (int n = 1; n <= 5; ++n) {
        const KeyboardSetup before = setup;
        setup.key(10 + n).lower() = keyToken("x");
        setup.key(40).lower() = keyToken(std::to_string(n));
        ASSERT_TRUE(history.record(before, setup));
    }
    EXPECT_EQ(history.undoCount(), 3u);
    EXPECT_EQ(history.undo(setup), 15);  // the first key the step changed
    EXPECT_EQ(history.undo(setup), 14);
    EXPECT_EQ(history.undo(setup), 13);
    EXPECT_EQ(history.undo(setup), std::nullopt);
    EXPECT_EQ(setup.key(40).lower(), keyToken("2"));
    EXPECT_TRUE(history.changed());  // the loaded state was dropped with the oldest steps

    const KeyboardSetup before = setup;
    setup.options.language = 3;
    history.record(before, setup);
    EXPECT_EQ(history.undo(setup), 0);  // an options step names no key
    EXPECT_EQ(setup.options.language, before.options.language);
}

TEST(SetupHistory, AnotherKeyboardTypeUndoneRepaintsTheViews) {
    KeyboardSetup setup = freshSetup();
    SetupHistory history;
    KeyboardSetup before = setup;
    setup.keyAt(3, 1).shape = kJoinRight;
    setup.keyAt(3, 2).shape = kJoinLeft;
    history.record(before, setup);
    before = setup;
    setup.options.keyboardType = KeyboardType::slatePad;
    setup.keypadMode = true;
    history.record(before, setup);

    const std::uint32_t resets = setup.resetCount;
    history.undo(setup);  // the type: another picture of the grid
    EXPECT_FALSE(setup.keypadMode);
    EXPECT_EQ(setup.resetCount, resets + 1);
    history.undo(setup);  // shapes only: the view that undoes them repaints its frame
    EXPECT_EQ(setup.keyAt(3, 2).shape, 0);
    EXPECT_EQ(setup.resetCount, resets + 1);
}

}  // namespace
}  // namespace talvo
