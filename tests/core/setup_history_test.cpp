// The undo history: undo and redo are exact, a step keeps only what changed, and the history
// keeps its limits in steps and in bytes.
#include "core/setup_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/setup_file.h"

namespace talvo {
namespace {

// The type is set after newSetup(), since a new setup comes out as preh.
KeyboardSetup freshSetup() {
    KeyboardSetup setup;
    setup.newSetup();
    setup.options.keyboardType = KeyboardType::cherry;
    return setup;
}

// One random user action: a definition, a cleared key, a repeat flag, a shape, an option, a
// stripe-reader key, or several keys at once (as a shape or a paste changes them).
void randomAction(KeyboardSetup& setup, std::mt19937& random) {
    // Gives 0 to n - 1 and needs n > 0. The test seeds the generator with a fixed number, so a
    // failing round and action come up again in the next run.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    KeyEntry& key = setup.key(1 + pick(kKeyCount));
    // The default takes the remaining value 7. An action may change nothing, such as clearing a
    // key that is already empty; the caller relies on record() to notice that.
    switch (pick(8)) {
        case 0:
            key.definition[static_cast<std::size_t>(pick(3))] =
                keyToken(std::string(1, static_cast<char>('a' + pick(26))));
            break;
        case 1:
            key.definition = {};
            key.repeatLevels = 0;
            break;
        case 2:
            // Flips one of the flags 1, 2 and 4, so repeatLevels stays between 0 and 7.
            key.repeatLevels ^= static_cast<std::uint8_t>(1 << pick(3));
            break;
        case 3:
            // Joins one key without its partner. The test compares encoded bytes and does not
            // decode them, so the reader's clearing of such shapes plays no part.
            key.shape ^= kJoinRight;
            break;
        case 4:
            setup.options.keyClick ^= 1;
            setup.options.keyDelayTime = std::to_string(pick(256));
            break;
        case 5:
            setup.msr.headerKey = keyToken("F" + std::to_string(1 + pick(12)));
            break;
        case 6: {
            // A byte may be zero, so string_view is given the length below. Values in braces are
            // evaluated from left to right, which keeps the order of the draws fixed.
            const char code[] = {static_cast<char>(pick(256)), static_cast<char>(pick(256))};
            key.keyCode = std::string_view(code, 1 + pick(2));
            key.positionCode = static_cast<std::uint8_t>(pick(256));
            break;
        }
        default:
            // The draws may hit a key twice, so one step changes up to four keys.
            for (int i = 0; i < 4; ++i)
                setup.key(1 + pick(kKeyCount)).definition[0] = keyToken("Enter");
            break;
    }
}

// files is a model of the history: files[at] holds the bytes expected after at steps, and the
// entries above at are the steps that can be redone. Undo and redo just move at, and after each
// action the encoded setup must equal files[at].
TEST(SetupHistory, UndoAndRedoGiveBackExactlyTheSavedBytes) {
    std::mt19937 random(20261226);
    for (int round = 0; round < 20; ++round) {
        KeyboardSetup setup = freshSetup();
        SetupHistory history;
        // files[i]: the bytes a save writes after i steps.
        std::vector<std::string> files = {encodeSetupFile(setup)};
        std::size_t at = 0;
        for (int action = 0; action < 200; ++action) {
            // 0 to 2 ask for an undo, 3 and 4 for a redo, the rest for a new action. An undo that
            // is not possible becomes a redo if there is one, otherwise a new action.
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
                // When nothing changed, files keeps its tail. record() must then leave the steps
                // to redo in place too, because a later redo is checked against that tail.
                if (history.record(before, setup)) {
                    // A new step discards what could be redone. With at = 3 and seven entries, at
                    // becomes 4, files[0] to files[3] stay, and the new bytes become files[4].
                    files.resize(++at);
                    files.push_back(encodeSetupFile(setup));
                }
            }
            ASSERT_EQ(encodeSetupFile(setup), files[at])
                << "round " << round << " action " << action;
        }
        // undo() returns an optional, so a step that reports key 0 still continues the loop, and
        // nullopt ends it. Arriving at files[0] also needs default limits that hold a whole round
        // of up to 200 steps.
        while (history.undo(setup)) {
        }
        EXPECT_EQ(encodeSetupFile(setup), files[0]);
    }
}

TEST(SetupHistory, AStepKeepsOnlyTheFieldsItChanged) {
    KeyboardSetup setup = freshSetup();
    // Long texts everywhere make a full copy stand out: 252 definitions of 60 bytes are 15120
    // bytes, and the step must stay below 300.
    for (KeyEntry& k : setup.grid)
        for (DefinitionText& d : k.definition)
            d = std::string(60, 'x');
    KeyboardSetup after = setup;
    after.key(7).definition[1] = keyToken("y");
    after.key(9).repeatLevels = 5;
    const SetupStep step = diffSetups(setup, after);
    ASSERT_EQ(step.fields.size(), 2u);
    EXPECT_EQ(step.fields[0].key, 7);
    EXPECT_EQ(step.fields[0].field, KeyField::func1);
    EXPECT_EQ(step.fields[1].field, KeyField::repeatLevels);
    EXPECT_EQ(step.values.size(), 60u + 3 + 1 + 1);  // the 60-byte Func1 and the new, two flags
    EXPECT_FALSE(step.settings);
    EXPECT_LT(step.bytes(), 300u);

    SetupHistory history;
    EXPECT_FALSE(history.record(setup, setup));  // nothing changed, nothing recorded
    ASSERT_TRUE(history.record(setup, after));
    // A step holds differences, so it is undone on the setup it led to, here after.
    EXPECT_EQ(history.undo(after), 7);
    EXPECT_TRUE(sameContent(after, setup));
}

TEST(SetupHistory, SameContentIsWhatAFileKeeps) {
    const KeyboardSetup a = freshSetup();
    KeyboardSetup b = a;
    b.setupFileName = "OTHER.KBD";  // working values do not count
    b.resetCount = 9;
    EXPECT_TRUE(sameContent(a, b));
    // Works on a new copy of a each time, so one change cannot cover for another that goes
    // unnoticed.
    const auto differs = [&](auto&& change) {
        KeyboardSetup c = a;
        change(c);
        return !sameContent(a, c);
    };
    // Key 84 is the last one, so a comparison that stops short of the grid's end fails here.
    EXPECT_TRUE(differs([](KeyboardSetup& c) { c.key(84).shape = kJoinAbove; }));
    EXPECT_TRUE(differs([](KeyboardSetup& c) { c.key(1).keyCode = "\x1C"; }));
    EXPECT_TRUE(differs([](KeyboardSetup& c) { c.options.keyDelayTime = "9"; }));
    EXPECT_TRUE(differs([](KeyboardSetup& c) { c.msr.trailerKey = keyToken("F1"); }));
    EXPECT_TRUE(differs([](KeyboardSetup& c) { c.keypadMode = true; }));
}

TEST(SetupHistory, StepsNameTheirKeyAndTheLimitDropsTheOldest) {
    KeyboardSetup setup = freshSetup();
    SetupHistory history(3);
    // Five steps against a limit of three, so steps 1 and 2 are dropped. Step n changes keys 10 +
    // n and 40; after three undos key 40 is back at "2", the state before step 3, and not at its
    // first text.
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
    // An empty history gives nullopt and not 0, because 0 is what an undone options step returns.
    EXPECT_EQ(history.undo(setup), std::nullopt);
    EXPECT_EQ(setup.key(40).lower(), keyToken("2"));

    const KeyboardSetup before = setup;
    setup.options.language = KeyboardLanguage::italy;
    history.record(before, setup);
    EXPECT_EQ(history.undo(setup), 0);  // an options step names no key
    EXPECT_EQ(setup.options.language, before.options.language);
}

TEST(SetupHistory, TheByteLimitDropsTheOldestStepsButNeverTheLast) {
    KeyboardSetup setup = freshSetup();
    // Every step replaces all 252 definitions with 60 bytes.
    const auto wholeSetup = [&](char c) {
        // The old setup is returned and the new one stays in setup: the two sides that record()
        // takes.
        const KeyboardSetup before = setup;
        for (KeyEntry& k : setup.grid)
            for (DefinitionText& d : k.definition)
                d = std::string(60, c);
        return before;
    };
    // Fills the texts beforehand, so that the probe step goes from 60 bytes to 60 and is as large
    // as the steps measured later.
    const KeyboardSetup first = wholeSetup('a');
    SetupHistory probe;
    probe.record(wholeSetup('p'), setup);  // 60 bytes before and after
    // bytesHeld() includes the object itself, so its size is taken off. The rest must exceed 252
    // texts of 60 bytes before and 60 after, 30240 in sum.
    const std::size_t oneStep = probe.bytesHeld() - sizeof(SetupHistory);
    EXPECT_GT(oneStep, 252u * 120);

    // There is room for three and a half steps, so 'e' pushes out 'b' and 'f' pushes out 'c'.
    // Undoing the remaining d, e and f ends at the texts of 'c'.
    SetupHistory history(1000, 3 * oneStep + oneStep / 2);
    for (char c = 'b'; c <= 'f'; ++c) {
        const KeyboardSetup before = wholeSetup(c);
        ASSERT_TRUE(history.record(before, setup));
        EXPECT_LE(history.bytesHeld(), sizeof(SetupHistory) + 3 * oneStep + oneStep / 2);
    }
    EXPECT_EQ(history.undoCount(), 3u);  // the three newest
    while (history.undo(setup)) {
    }
    EXPECT_EQ(setup.key(1).lower(), std::string(60, 'c'));

    SetupHistory tiny(1000, 1);  // a step larger than the limit still stays, alone
    tiny.record(first, setup);
    const KeyboardSetup before = wholeSetup('z');
    tiny.record(before, setup);
    EXPECT_EQ(tiny.undoCount(), 1u);
    tiny.clear();
    EXPECT_EQ(tiny.bytesHeld(), sizeof(SetupHistory));
}

TEST(SetupHistory, AnotherKeyboardTypeUndoneRepaintsTheViews) {
    KeyboardSetup setup = freshSetup();
    SetupHistory history;
    KeyboardSetup before = setup;
    // Both halves of the join go into one step, so a single undo removes them together.
    setup.keyAt(3, 1).shape = kJoinRight;
    setup.keyAt(3, 2).shape = kJoinLeft;
    history.record(before, setup);
    before = setup;
    setup.options.keyboardType = KeyboardType::slatePad;
    setup.keypadMode = true;
    history.record(before, setup);

    // Read after both steps are recorded, so the differences below come from the undos alone.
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
