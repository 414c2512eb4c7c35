#include "editor/key_capture.h"

#include <gtest/gtest.h>

#include "editor/missing_keys.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/scripted_pc_keyboard.h"

namespace talvo {
namespace {

// First flag byte values.
constexpr std::uint8_t kLShift = kShiftLeft;
constexpr std::uint8_t kRShift = kShiftRight;
constexpr std::uint8_t kCtrl = kShiftCtrl;
constexpr std::uint8_t kAlt = kShiftAlt;

struct KeyCaptureTest : ::testing::Test {
    VirtualClock clock;
    ScriptedPcKeyboard kb{clock};
    KeyCapture capture{kb};

    void flags(std::uint64_t at, std::uint8_t first, std::uint8_t second = 0) {
        kb.addShiftFlags(at, first, second);
    }
    // Every wait slept on the keyboard with no time-out, woken by the keyboard's next change:
    // one wait per change of the flags, none to look again after a while.
    void expectSleptOnTheKeyboard(std::size_t changes) {
        EXPECT_EQ(kb.waits(), changes);
        EXPECT_EQ(kb.longestWait(), kWaitForever);
    }
};

TEST_F(KeyCaptureTest, ShiftAloneGivesItsTokenAtTheRelease) {
    flags(100, kLShift);
    flags(300, 0);
    const CapturedKey k = capture.readEditorKey(EditorMode::editing, nullptr);
    EXPECT_EQ(k.code, 0xFF02);
    EXPECT_EQ(k.name, "LShft");
    EXPECT_EQ(clock.nowMs(), 300u);
    expectSleptOnTheKeyboard(2);  // for the press and for the release
}

TEST_F(KeyCaptureTest, ShiftThenAGivesTheCapitalOnly) {
    flags(100, kLShift);
    kb.addKey(200, 0x1E41);
    flags(300, 0);
    const CapturedKey k = capture.readEditorKey(EditorMode::editing, nullptr);
    EXPECT_EQ(k.code, 0x1E41);
    EXPECT_EQ(k.name, "A");
    EXPECT_EQ(clock.nowMs(), 200u);
    // The release that follows is no press: the next key is the next one typed.
    kb.addKey(500, 0x1E61);
    EXPECT_EQ(capture.readEditorCode(), 0x1E61);
}

TEST_F(KeyCaptureTest, ModifiersHeldWithAKeyGiveTheCombination) {
    flags(100, kAlt, kShift2LeftAlt);
    kb.addKey(150, kbAltF1);
    EXPECT_EQ(capture.readEditorKey(EditorMode::keyEntry, nullptr).name, "AltF1");
}

TEST_F(KeyCaptureTest, TwoModifiersReleasedOneByOneGiveTheOneStillHeld) {
    kb.setShiftFlags(kLShift | kCtrl, 0);  // both held from before the read
    flags(100, kCtrl);                     // Shift let go first
    flags(400, 0);
    const CapturedKey k = capture.readEditorKey(EditorMode::editing, nullptr);
    EXPECT_EQ(k.code, 0xFF04);
    EXPECT_EQ(k.name, "RCtrl");
    EXPECT_EQ(clock.nowMs(), 400u);
}

// A lone modifier, left and right told apart: the editor's read gives the pseudo-keystroke of
// its flag bits (left Ctrl and Alt through the second byte alone), the event fetch's capture the
// same with the first byte's Ctrl or Alt bit kept, both named as the key.
struct LoneModifier {
    std::uint8_t first, second;
    std::uint16_t readCode;     // readEditorKey
    std::uint16_t captureCode;  // captureModifierKey
    const char* name;
};
constexpr LoneModifier kLoneModifiers[] = {
    {kLShift, 0, 0xFF02, 0xFF02, "LShft"},
    {kRShift, 0, 0xFF01, 0xFF01, "RShft"},
    {kCtrl, kShift2LeftCtrl, 0xFF40, 0xFF44, "LCtrl"},
    {kCtrl, 0, 0xFF04, 0xFF04, "RCtrl"},
    {kAlt, kShift2LeftAlt, 0xFF80, 0xFF88, "LAlt"},
    {kAlt, 0, 0xFF08, 0xFF08, "RAlt"},
};

TEST_F(KeyCaptureTest, LeftAndRightModifiersApart) {
    for (const LoneModifier& c : kLoneModifiers) {
        const std::uint64_t t = clock.nowMs();
        flags(t + 50, c.first, c.second);
        flags(t + 120, 0);
        const CapturedKey k = capture.readEditorKey(EditorMode::editing, nullptr);
        EXPECT_EQ(k.code, c.readCode) << c.name;
        EXPECT_EQ(k.name, c.name);
        EXPECT_EQ(clock.nowMs(), t + 120);
    }
}

TEST_F(KeyCaptureTest, LockKeysAtTheirPressOncePerPress) {
    // Num Lock pressed twice, held 200 ms each time.
    flags(100, kShiftNumLock, kShift2NumLockDown);
    flags(300, kShiftNumLock);
    flags(500, 0, kShift2NumLockDown);
    flags(700, 0);
    EXPECT_EQ(capture.readEditorKey(EditorMode::editing, nullptr).name, "Num");
    EXPECT_EQ(clock.nowMs(), 100u);  // at once, not at the release
    EXPECT_EQ(capture.readEditorCode(), kCapturedNumLock);
    EXPECT_EQ(clock.nowMs(), 500u);  // the second press, not the first one still held
    // Scroll Lock toggles the state the editor follows.
    EXPECT_FALSE(capture.scrollLockState());
    flags(800, kShiftScrollLock, kShift2ScrollLockDown);
    flags(900, kShiftScrollLock);
    EXPECT_EQ(capture.readEditorKey(EditorMode::special, nullptr).name, "ScrLock");
    EXPECT_EQ(clock.nowMs(), 800u);
    EXPECT_TRUE(capture.scrollLockState());
}

TEST_F(KeyCaptureTest, KeypadKeysAskTheQuestionThroughTheRead) {
    kb.addKey(10, 0x4700);
    const CapturedKey k = capture.readEditorKey(
        EditorMode::keyEntry,
        [](std::string_view num, std::string_view) { return std::string(num); });
    EXPECT_EQ(k.code, 0x4700);
    EXPECT_EQ(k.name, "Pad 7");
}

TEST_F(KeyCaptureTest, F12StandsInForScrollLockWhereTheKeyboardCannotSeeIt) {
    kb.setSeesModifierAndLockKeys(false);
    kb.addKeys(10, {kbF12, kbF11, kbF12});
    EXPECT_FALSE(capture.scrollLockState());
    const CapturedKey k = capture.readEditorKey(EditorMode::editing, nullptr);
    EXPECT_EQ(k.code, kCapturedScrollLock);
    EXPECT_EQ(k.name, "ScrLock");
    EXPECT_TRUE(capture.scrollLockState());
    EXPECT_EQ(capture.readEditorCode(), kbF11);
    EXPECT_EQ(capture.readEditorCode(), kCapturedScrollLock);
    EXPECT_FALSE(capture.scrollLockState());
    // A key handed over from a dialog's event is taken the same way.
    EXPECT_EQ(capture.takeEditorKey(kbF12, EditorMode::keyEntry, nullptr).code,
              kCapturedScrollLock);
    EXPECT_TRUE(capture.scrollLockState());
    EXPECT_EQ(capture.takeEditorKey(kbF11, EditorMode::keyEntry, nullptr).name, "F11");
    capture.takeEditorKey(kbF12, EditorMode::editing, nullptr);
    EXPECT_EQ(modeSwitchHint(kb), "(F12 toggles Mode) ");
    // A keyboard that sees Scroll Lock has F12 as an ordinary key.
    kb.setSeesModifierAndLockKeys(true);
    kb.addKey(20, kbF12);
    EXPECT_EQ(capture.readEditorKey(EditorMode::editing, nullptr).name, "F12");
    EXPECT_EQ(capture.takeEditorKey(kbF12, EditorMode::keyEntry, nullptr).name, "F12");
    EXPECT_FALSE(capture.scrollLockState());
    EXPECT_EQ(modeSwitchHint(kb), "(Scrl toggles Mode)");
}

TEST_F(KeyCaptureTest, CaptureFindsNothingWithoutWaiting) {
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);
    EXPECT_EQ(kb.waits(), 0u);
    kb.addKey(0, 0x1E61);
    EXPECT_EQ(capture.captureModifierKey(), 0x1E61);
}

TEST_F(KeyCaptureTest, CaptureNamesLeftCtrlAndLeftAltAsTheLeftKeys) {
    for (const LoneModifier& c : kLoneModifiers) {
        const std::uint64_t t = clock.nowMs();
        kb.setShiftFlags(c.first, c.second);  // held when the fetch looks
        flags(t + 100, 0);
        const auto code = capture.captureModifierKey();
        ASSERT_TRUE(code) << c.name;
        EXPECT_EQ(*code, c.captureCode) << c.name;
        EXPECT_EQ(capturedKeyName(*code, true), c.name);
        EXPECT_EQ(clock.nowMs(), t + 100);
    }
    expectSleptOnTheKeyboard(std::size(kLoneModifiers));  // each for its release
}

TEST_F(KeyCaptureTest, CaptureGivesTheKeyTypedWhileAModifierIsHeld) {
    kb.setShiftFlags(kAlt, kShift2LeftAlt);
    kb.addKey(50, kbAltF3);
    flags(80, 0);
    EXPECT_EQ(capture.captureModifierKey(), kbAltF3);
    EXPECT_EQ(clock.nowMs(), 50u);
}

// A modifier is a key of its own only when pressed and released with no other key between:
// Ctrl held over B is Ctrl-B alone, however the looks fall.
TEST_F(KeyCaptureTest, CaptureGivesNoModifierKeyForAModifierHeldWithAKey) {
    kb.setShiftFlags(kCtrl, kShift2LeftCtrl);  // Ctrl held when the fetch looks
    kb.addKey(50, 0x3002);                     // then B
    flags(300, 0);
    EXPECT_EQ(capture.captureModifierKey(), 0x3002);
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);  // Ctrl still held: nothing
    clock.delayMs(250);
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);  // let go: no LCtrl
    // Pressed alone next, it is a key again.
    kb.setShiftFlags(kCtrl, kShift2LeftCtrl);
    flags(clock.nowMs() + 100, 0);
    EXPECT_EQ(capture.captureModifierKey(), 0xFF44);
}

TEST_F(KeyCaptureTest, CaptureReportsAHeldLockKeyOncePerPress) {
    kb.setShiftFlags(kShiftNumLock, kShift2NumLockDown);
    EXPECT_EQ(capture.captureModifierKey(), kCapturedNumLock);
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);  // still held
    kb.setShiftFlags(0, kShift2ScrollLockDown | kShift2NumLockDown);
    EXPECT_EQ(capture.captureModifierKey(), kCapturedScrollLock);  // the one newly down
    kb.setShiftFlags(0, 0);
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);
    kb.setShiftFlags(kShiftNumLock, kShift2NumLockDown);  // pressed again
    EXPECT_EQ(capture.captureModifierKey(), kCapturedNumLock);
    kb.setShiftFlags(0, 0);
    EXPECT_EQ(capture.captureModifierKey(), std::nullopt);
    kb.setShiftFlags(0, kShift2ScrollLockDown | kShift2NumLockDown);  // both at once
    EXPECT_EQ(capture.captureModifierKey(), 0xFF30);
    EXPECT_EQ(capturedKeyName(0xFF30, true), "ScrLock");
}

}  // namespace
}  // namespace talvo
