// The test window in the whole program, its keys coming from the terminal the way a terminal
// that speaks the kitty keyboard protocol sends them: lone modifiers and lock keys included.
#include <gtest/gtest.h>

#include <optional>

#include "core/commands.h"
#include "editor/key_reader.h"
#include "platform/shift_state.h"
#include "tui/commands.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

// Kitty key reports: press and release of a key by its code, with the modifier field.
std::string kittyPress(int key, int mods = 1) {
    return "\x1b[" + std::to_string(key) + ";" + std::to_string(mods) + "u";
}
std::string kittyRelease(int key, int mods = 1) {
    return "\x1b[" + std::to_string(key) + ";" + std::to_string(mods) + ":3u";
}
constexpr int kLeftShift = 57441;
constexpr int kLeftCtrl = 57442;
constexpr int kLeftAlt = 57443;
constexpr int kRightAlt = 57449;
constexpr int kScrollLock = 57359;
constexpr int kNumLock = 57360;

struct TestWindowUi : UiFixture {
    TestWindowUi() {
        // The PC keyboard service reads the same terminal, as in the real program.
        parts.createApplication = [this](Context& c) {
            auto p = std::make_unique<InteractiveProgram>(c, vt, PcKeyboardFrom::terminal);
            program = p.get();
            return p;
        };
    }
    // A key held for `ms` and let go.
    void hold(int key, int mods, std::uint32_t ms = 100) {
        vt.bytes(kittyPress(key, mods));
        vt.pause(ms);
        vt.bytes(kittyRelease(key));
    }
    // The test window's log line 1 (screen row 3 from column 2) in a snapshot.
    static std::string logLine(const std::vector<std::string>& snap, int line = 1) {
        return snap[2 + line].substr(2, 75);
    }
    bool capturing() const { return program->application().keyReader().rawKeyCapture(); }
    static bool shows(const std::vector<std::string>& snap, std::string_view text) {
        for (const auto& row : snap) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(TestWindowUi, LogsLoneModifiersLockKeysAndTheProgramsOwnKeys) {
    vt.key(kbF7);
    snap();
    hold(kLeftShift, 2);
    hold(kLeftCtrl, 5);
    hold(kRightAlt, 3);
    hold(kNumLock, 129, 400);  // held through many event fetches: logged once
    hold(kScrollLock, 1);
    vt.keys({kbF1, kbF2, kbF3, kbF10, kbF5, kbAltX, kbEsc});
    // Shift held with a letter: only the capital.
    vt.bytes(kittyPress(kLeftShift, 2));
    vt.key(0x1E41, tui::kModShift);
    vt.pause(100);
    vt.bytes(kittyRelease(kLeftShift));
    snap();
    // Alt held first, then F3: the status line still makes it the close command.
    vt.bytes(kittyPress(kLeftAlt, 3));
    vt.pause(50);
    vt.bytes("\x1b[13;3~");
    vt.pause(50);
    vt.bytes(kittyRelease(kLeftAlt));
    snap();
    bool capturingAfter = true;
    vt.action([&] { capturingAfter = capturing(); });
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_TRUE(shows(snaps[0], "Test Keys"));
    std::string expected = " LShftLCtrlRAltNumScrLock<F1><F2><F3><F10><F5><AltX><Esc>A";
    expected.resize(75, ' ');
    EXPECT_EQ(logLine(snaps[1]), expected);
    EXPECT_FALSE(shows(snaps[1], "help"));                  // F1 was logged, not acted on
    EXPECT_FALSE(shows(snaps[1], "Load keys setup file"));  // nor was F3
    EXPECT_FALSE(shows(snaps[2], "Test Keys"));
    EXPECT_FALSE(capturingAfter);
}

// The capture alone reads the keyboard's reports, so a tap whose press and release come in one
// read, right before the next key, is still logged.
TEST_F(TestWindowUi, ATapReadTogetherWithTheNextKeyIsLogged) {
    vt.key(kbF7);
    vt.bytes(kittyPress(kLeftShift, 2) + kittyRelease(kLeftShift));
    vt.type("b");
    vt.bytes(kittyPress(kLeftCtrl, 5) + kittyRelease(kLeftCtrl) + "\x1b[99u");
    snap();
    vt.key(kbAltF3);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(logLine(snaps[0]).substr(0, 13), " LShftbLCtrlc");
}

// Ctrl held over a key and let go after it logs only the key: no LCtrl follows <^B>, <^Z> or
// <^Up>. A lone press after them is logged again.
TEST_F(TestWindowUi, AModifierHeldWithAKeyIsNotLoggedAtItsRelease) {
    vt.key(kbF7);
    for (const char* key : {"98", "122"}) {  // b, z
        vt.bytes(kittyPress(kLeftCtrl, 5));
        vt.pause(50);
        vt.bytes("\x1b[" + std::string(key) + ";5u\x1b[" + key + ";5:3u");
        vt.pause(50);
        vt.bytes(kittyRelease(kLeftCtrl));
        vt.pause(50);
    }
    vt.bytes(kittyPress(kLeftCtrl, 5) + "\x1b[1;5A\x1b[1;5:3A" + kittyRelease(kLeftCtrl));
    hold(kLeftCtrl, 5);
    snap();
    vt.key(kbAltF3);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 1u);
    std::string expected = " <^B><^Z><^Up>LCtrl";
    expected.resize(75, ' ');
    EXPECT_EQ(logLine(snaps[0]), expected);
}

// A lock key is logged when it goes down, before any other input comes.
TEST_F(TestWindowUi, ALockKeyIsLoggedAtItsPress) {
    vt.key(kbF7);
    vt.bytes(kittyPress(kNumLock, 129));
    vt.pause(100);
    snap();  // still held
    vt.pause(200);
    vt.bytes(kittyRelease(kNumLock));
    vt.key(kbAltF3);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(logLine(snaps[0]).substr(0, 5), " Num ");
}

// The greyed menu-bar items take no hot letter: their Alt keys are logged like any other.
TEST_F(TestWindowUi, AltWithTheLetterOfAGreyedMenuItemIsLogged) {
    vt.key(kbF7);
    vt.keys({kbAltF, kbAltK, kbAltM, kbAltT, kbAltP, kbAltH, kbAltG});
    snap();
    vt.key(kbAltF3);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(logLine(snaps[0]).substr(0, 44), " <AltF><AltK><AltM><AltT><AltP><AltH><AltG> ");
}

TEST_F(TestWindowUi, ClosingGivesTheCommandsAndMenusBack) {
    vt.key(kbF7);
    vt.action([this] {
        EXPECT_FALSE(program->application().commandEnabled(tui::cmdHelp));
        EXPECT_FALSE(program->application().commandEnabled(cmdTestWindow));
        EXPECT_TRUE(program->application().shellMenu().fileItem->disabled);
        EXPECT_TRUE(capturing());
    });
    vt.click(3, 2);  // the close icon of the window at (1, 1) on the desktop
    vt.action([this] {
        EXPECT_TRUE(program->application().commandEnabled(tui::cmdHelp));
        EXPECT_TRUE(program->application().commandEnabled(cmdTestWindow));
        EXPECT_FALSE(
            program->application().commandEnabled(cmdDefineLayout));  // the layout window is open
        EXPECT_FALSE(program->application().shellMenu().fileItem->disabled);
        EXPECT_TRUE(program->application().shellMenu().keyboardItem->disabled);
        EXPECT_FALSE(capturing());
    });
    quit();
    EXPECT_EQ(run({"x"}), 0);
}

// The key definition editor reads the same capture: a lone Shift is a token, and where the
// terminal cannot show Scroll Lock, F12 switches the mode and the Special menu offers the
// keys that cannot be pressed.
TEST_F(TestWindowUi, TheEditorTakesLoneModifiersAndF12SwitchesItsMode) {
    vt.key(kbEnter);  // the key menu on key 1,1
    vt.type("1");     // its Lower definition: the editor, in Key Entry mode
    hold(kLeftShift, 2);
    vt.action([this] {
        program->application().flushScreen();
        EXPECT_EQ(vt.text(68, 21, 11), " Editing   ");
        EXPECT_EQ(vt.text(60, 22, 19), "(F12 toggles Mode) ");
    });
    vt.keys({kbF12, kbF12});  // Key Entry, then Special
    vt.action([this] {
        program->application().flushScreen();
        EXPECT_EQ(vt.text(68, 21, 11), " Special   ");
    });
    vt.type("a");  // opens the Special menu
    vt.action([this] {
        program->application().flushScreen();
        EXPECT_TRUE(screenShows(vt, "H. F12 key (F12)"));
    });
    vt.type("E");  // "Left Alt alone (LAlt)"
    vt.key(kbEnter);
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(t.ctx.setup.keyAt(1, 1).lower(), "\xF9LShft\xF9LAlt\xF9");
}

// A console whose shift state never changes.
struct StillConsole : ShiftStateSource {
    ShiftState read() override { return {}; }
};

// Waiting with nothing pressed sleeps until input comes, in the layout window, the test window
// and the key definition editor alike; only the Linux console, whose shift state wakes nobody,
// is looked at every few milliseconds, and only while keys are captured.
TEST_F(TestWindowUi, WaitingForAKeyWakesOnlyToLookAtTheConsole) {
    StillConsole console;
    for (bool onConsole : {false, true}) {
        parts.createApplication = [&](Context& c) {
            auto p = std::make_unique<InteractiveProgram>(c, vt, PcKeyboardFrom::terminal, nullptr,
                                                          onConsole ? &console : nullptr);
            program = p.get();
            return p;
        };
        std::vector<std::size_t> sleeps;  // before and after each second of waiting
        const auto wait = [&] {
            vt.action([&] { sleeps.push_back(vt.sleeps()); });
            vt.pause(1000);
            vt.action([&] { sleeps.push_back(vt.sleeps()); });
        };
        wait();  // in the layout window
        vt.key(kbF7);
        wait();  // in the test window
        vt.key(kbAltF3);
        vt.key(kbEnter);
        vt.type("1");
        wait();                   // in the key definition editor
        vt.keys({kbEsc, kbEsc});  // an empty definition takes the first as a token
        quit();
        EXPECT_EQ(run({"x"}), 0);
        ASSERT_EQ(sleeps.size(), 6u);
        const std::size_t looks = 1000 / kShiftPollMs;
        EXPECT_LE(sleeps[1] - sleeps[0], 2u) << onConsole;
        for (std::size_t i : {2u, 4u}) {
            const std::size_t n = sleeps[i + 1] - sleeps[i];
            if (onConsole) {
                EXPECT_GE(n, looks - 1) << i;
                EXPECT_LE(n, looks + 2) << i;
            } else {
                EXPECT_LE(n, 2u) << i;
            }
        }
    }
}

TEST_F(TestWindowUi, HelpIsHeldOffWhileTheCaptureReadsTheKeyboard) {
    int helps = 0;
    std::optional<RawKeyCapture> capture;
    vt.action([&] {
        program->application().dialogs.help = [&](std::uint16_t) { ++helps; };
        capture.emplace(program->application().keyReader());
    });
    vt.key(kbF1);
    vt.action([&] {
        EXPECT_EQ(helps, 0);
        capture.reset();
    });
    vt.key(kbF1);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(helps, 1);
}

}  // namespace
}  // namespace talvo::test
