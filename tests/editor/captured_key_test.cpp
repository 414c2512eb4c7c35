/*
 * Checks which name a captured key code gets in each editor mode, and when the user is asked to
 * choose between two. A keypad code outside Editing mode leads to the question, which receives the
 * Num Lock name and the function name and returns the one chosen, or an empty string. The table
 * tests pass in an Asker, which answers at once and records what it was asked, so they can also
 * prove that no question came. The last test runs the real pop-up menu on a virtual terminal, with
 * its input queued before each call.
 */
#include "editor/captured_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "tui/application.h"
#include "tui/virtual_terminal.h"

namespace talvo {
namespace {

constexpr EditorMode kModes[] = {EditorMode::editing, EditorMode::keyEntry, EditorMode::special};

// Records the questions asked and answers with a fixed choice.
struct Asker {
    explicit Asker(std::string a) : answer(std::move(a)) {}
    std::string answer;  // "num", "fn" or "" (left without a choice)
    std::vector<std::string> asked;
    // The returned function holds a pointer to this Asker, so the Asker has to outlive it. Each
    // call adds one entry to asked, the Num Lock name and the function name joined by a bar.
    KeypadQuestion question() {
        return [this](std::string_view numLock, std::string_view function) {
            asked.push_back(std::string(numLock) + "|" + std::string(function));
            if (answer == "num") return std::string(numLock);
            if (answer == "fn") return std::string(function);
            return std::string();
        };
    }
};

TEST(NameCapturedKey, GreyKeysKeepTheirNamesInEveryMode) {
    struct Case {
        std::uint16_t code;
        const char* name;
    };
    const Case cases[] = {{kbPadStar, "Pad *"},
                          {kbPadMinus, "Pad -"},
                          {kbPadPlus, "Pad +"},
                          {kbPadSlash, "Pad /"},
                          {kbPadEnter, "Pad \x11\xC4\xD9"}};
    for (EditorMode mode : kModes) {
        Asker a{"fn"};
        for (const Case& c : cases)
            EXPECT_EQ(nameCapturedKey(c.code, mode, a.question()), c.name) << std::hex << c.code;
        EXPECT_TRUE(a.asked.empty());
    }
}

TEST(NameCapturedKey, KeypadKeysAskOutsideEditingWhateverTheCharacter) {
    struct Case {
        std::uint16_t code;  // Num Lock off (or grey key) and Num Lock on
        std::uint16_t numLockCode;
        const char* numLockName;
        const char* functionName;
        const char* editingName;  // named as the keystroke in Editing mode
    };
    // Both codes of a row share the high byte and differ in the low one: 4700h and 4737h are the
    // same key, the second with the character 7 (37h). Outside Editing mode both have to lead to
    // the same question. Key 4Ch is the one row whose function name and editing name differ, 5
    // against Center.
    const Case cases[] = {
        {0x4700, 0x4737, "Pad 7", "Home", "Home"},
        {0x4800, 0x4838, "Pad 8", "\x18", "\x18"},
        {0x4900, 0x4939, "Pad 9", "PgUp", "PgUp"},
        {0x4B00, 0x4B34, "Pad 4", "\x11\xC4", "\x11\xC4"},
        {0x4C00, 0x4C35, "Pad 5", "5", "Center"},
        {0x4D00, 0x4D36, "Pad 6", "\xC4\x10", "\xC4\x10"},
        {0x4F00, 0x4F31, "Pad 1", "End", "End"},
        {0x5000, 0x5032, "Pad 2", "\x19", "\x19"},
        {0x5100, 0x5133, "Pad 3", "PgDn", "PgDn"},
        {0x5200, 0x5230, "Pad 0", "Ins", "Ins"},
        {0x5300, 0x532E, "Pad .", "Del", "Del"},
    };
    for (const Case& c : cases) {
        Asker editing{"fn"};
        EXPECT_EQ(nameCapturedKey(c.code, EditorMode::editing, editing.question()), c.editingName);
        EXPECT_TRUE(editing.asked.empty());
        for (EditorMode mode : {EditorMode::keyEntry, EditorMode::special}) {
            for (std::uint16_t code : {c.code, c.numLockCode}) {
                Asker fn{"fn"}, num{"num"}, none{""};
                EXPECT_EQ(nameCapturedKey(code, mode, fn.question()), c.functionName);
                EXPECT_EQ(nameCapturedKey(code, mode, num.question()), c.numLockName);
                EXPECT_EQ(nameCapturedKey(code, mode, none.question()), "");
                ASSERT_EQ(fn.asked.size(), 1u);
                EXPECT_EQ(fn.asked[0], std::string(c.numLockName) + "|" + c.functionName);
            }
        }
    }
    // The digit itself in Editing mode with Num Lock on.
    EXPECT_EQ(nameCapturedKey(0x4838, EditorMode::editing, nullptr), "8");
}

TEST(NameCapturedKey, OtherKeysAndPseudoKeystrokesAsKeyNames) {
    for (EditorMode mode : kModes) {
        Asker a{"fn"};
        EXPECT_EQ(nameCapturedKey(0xFF02, mode, a.question()), "LShft");
        EXPECT_EQ(nameCapturedKey(0xFF10, mode, a.question()), "ScrLock");
        EXPECT_EQ(nameCapturedKey(0x1C0D, mode, a.question()), "\x11\xC4\xD9");
        EXPECT_EQ(nameCapturedKey(0x6800, mode, a.question()), "AltF1");
        EXPECT_EQ(nameCapturedKey(0x7700, mode, a.question()), "^Home");  // not a keypad scan
        EXPECT_TRUE(a.asked.empty());
    }
}

// The question as the user meets it: a pop-up menu of the running application.
struct KeypadQuestionTest : ::testing::Test {
    // The order matters: the terminal is built on the clock and the application on the terminal,
    // and they are destroyed in reverse.
    VirtualClock clock;
    tui::VirtualTerminal term{clock};
    tui::Application app{term};
    KeypadQuestionTest() {
        app.init();
        // Running out of queued input throws, so an unanswered question ends the test with a
        // message.
        term.onStarved = [] { throw std::runtime_error("the question waits for more keys"); };
    }
};

TEST_F(KeypadQuestionTest, PopUpAnswersAndCancel) {
    std::vector<std::string> screen;
    // This runs while the question is open, before the 1 queued after it is taken; the flush
    // brings the drawn box to the terminal, where rows 6 to 9 are read.
    term.action([&] {
        app.flushScreen();
        for (int y = 6; y < 10; ++y)
            screen.push_back(term.text(21, y, 34));
    });
    term.type("1");
    // Item 1 returns the second argument, the function name; item 2 returns the first, the Num
    // Lock name.
    EXPECT_EQ(askKeypadBehaviour("Pad 7", "Home"), "Home");
    // Laid out within (28, 6)-(55, 14), sized to its two items, keeping the right edge: the
    // box takes (21, 6)-(55, 10).
    ASSERT_EQ(screen.size(), 4u);
    EXPECT_EQ(screen[0], " \xDA" + std::string(30, '\xC4') + "\xBF ");
    EXPECT_EQ(screen[1], " \xB3 1. Key is always function    \xB3 ");
    EXPECT_EQ(screen[2], " \xB3 2. Key controlled by NumLock \xB3 ");
    EXPECT_EQ(screen[3], " \xC0" + std::string(30, '\xC4') + "\xD9 ");
    term.type("2");
    EXPECT_EQ(askKeypadBehaviour("Pad 7", "Home"), "Pad 7");
    term.keys({kbDown, kbEnter});
    EXPECT_EQ(askKeypadBehaviour("Pad 8", "\x18"), "Pad 8");
    term.key(kbEsc);
    EXPECT_EQ(askKeypadBehaviour("Pad 7", "Home"), "");
    term.click(5, 20);  // outside the box
    EXPECT_EQ(askKeypadBehaviour("Pad 7", "Home"), "");
    // Through the naming of a captured key.
    term.type("1");
    // No question is passed, so the pop-up answers by default.
    EXPECT_EQ(nameCapturedKey(0x4F31, EditorMode::keyEntry), "End");
}

}  // namespace
}  // namespace talvo
