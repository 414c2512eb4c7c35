#include "tui/terminal_keyboard.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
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
}

}  // namespace
}  // namespace talvo::tui
