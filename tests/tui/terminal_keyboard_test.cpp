#include "tui/terminal_keyboard.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "tui/virtual_terminal.h"

namespace talvo::tui {
namespace {

TEST(TerminalKeyboard, ReadsKeysAndFlagsFromTheTerminalInput) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    TerminalKeyboard kbd(term);
    term.bytes("\x1b[A");
    term.mouse(MouseAction::press, 1, 1);
    term.bytes("q");
    EXPECT_TRUE(kbd.keyWaiting());
    EXPECT_EQ(kbd.readKey(), 0x4800);
    EXPECT_EQ(kbd.readKey(), 0x1071);
    ASSERT_EQ(term.events().size(), 1u);  // the mouse report stays for the framework
    EXPECT_EQ(term.events().front().kind, InputKind::mouse);
    term.events().clear();
    EXPECT_FALSE(kbd.waitForKey(100));
    EXPECT_EQ(clock.nowMs(), 100u);  // waited on the input, in virtual time
    // A lone modifier through the kitty protocol changes the flags and ends the wait.
    term.action([&] {});
    term.bytes("\x1b[57441;2u");
    EXPECT_FALSE(kbd.waitForKey(1000));
    EXPECT_EQ(kbd.shiftFlags() & 0x03, 0x02);  // left Shift held
    EXPECT_TRUE(kbd.enhanced());
    EXPECT_FALSE(kbd.seesModifierAndLockKeys());  // the terminal has not offered the protocol
    term.setKittyKeyboard(true);
    EXPECT_TRUE(kbd.seesModifierAndLockKeys());
}

TEST(TerminalKeyboard, TextPastedWhileKeysAreReadIsDropped) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    TerminalKeyboard kbd(term);
    term.bytes("\x1b[200~abc\x1b[201~q");
    EXPECT_EQ(kbd.readKey(), 0x1071);
    EXPECT_TRUE(term.events().empty());
}

TEST(TerminalKeyboard, AQuickTapShowsItsFlagsOneChangeAtATime) {
    // Shift pressed and released, then Num Lock tapped, all in one read: each change still
    // ends one wait, in order, and then the keystroke behind them comes.
    VirtualClock clock;
    VirtualTerminal term(clock);
    term.setKittyKeyboard(true);
    TerminalKeyboard kbd(term);
    term.bytes("\x1b[57441;2u\x1b[57441;1:3u\x1b[57360;129u\x1b[57360;129:3u\x1b[97;129u");
    struct Step {
        bool key;
        std::uint8_t flags, flags2;
    };
    const Step steps[] = {
        {false, kShiftLeft, 0},
        {false, 0, 0},
        {false, kShiftNumLock, kShift2NumLockDown},
        {false, kShiftNumLock, 0},
        {true, kShiftNumLock, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(kbd.waitForKey(1000), s.key);
        EXPECT_EQ(kbd.shiftFlags() & ~kShiftInsert, s.flags);
        EXPECT_EQ(kbd.extendedShiftFlags(), s.flags2);
    }
    EXPECT_EQ(kbd.readKey(), 0x1E61);
    EXPECT_EQ(clock.nowMs(), 0u);  // nothing waited for what was there already
}

// A console whose state the test sets.
struct FakeConsole final : ShiftStateSource {
    ShiftState state;
    int reads = 0;
    ShiftState read() override {
        ++reads;
        return state;
    }
};

TEST(TerminalKeyboard, TheConsoleStateIsLookedAtEveryFewMillisecondsWhileWaiting) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    term.onStarved = [] {};
    FakeConsole console;
    TerminalKeyboard kbd(term, &console);
    EXPECT_TRUE(kbd.seesModifierAndLockKeys());
    clock.schedule(95, [&] { console.state = {kShiftRight, 0}; });
    EXPECT_FALSE(kbd.waitForKey(1000));
    EXPECT_EQ(clock.nowMs(), 100u);  // seen at the next look, kShiftPollMs apart
    EXPECT_EQ(kbd.shiftFlags(), kShiftRight);
    EXPECT_LE(console.reads, 10);  // a look per slice, no spinning
    // The console's keypad sends its digits whatever Num Lock says; its lock state decides.
    term.bytes("\x1bOx");
    console.state = {0, 0};
    EXPECT_EQ(kbd.readKey(), kbUp);
    term.bytes("\x1bOx");
    console.state = {kShiftNumLock, 0};
    EXPECT_EQ(kbd.readKey(), kbPad8);
}

}  // namespace
}  // namespace talvo::tui
