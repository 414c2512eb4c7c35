// The batch runs' terminal keyboard on a pseudo-terminal: the same key words as the
// interactive program, and the terminal's keyboard modes given back at the end.
#include "platform/terminal_pc_keyboard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/key_codes.h"
#include "platform/posix_terminal.h"
#include "support/pty_pair.h"

namespace talvo {
namespace {

const FixedEnvironment noEnvironment;

using test::PtyPair;

std::vector<std::uint16_t> readAll(TerminalPcKeyboard& kbd) {
    std::vector<std::uint16_t> words;
    while (kbd.waitForKey(200))
        words.push_back(kbd.readKey());
    return words;
}

TEST(TerminalPcKeyboard, KeyWordsAndTheKittyProtocolOnATerminal) {
    PtyPair pty;
    RealClock clock;
    {
        TerminalPcKeyboard kbd(std::make_unique<PosixTerminal>(pty.slave, pty.slave), clock,
                               noEnvironment);
        EXPECT_FALSE(kbd.keyWaiting());  // takes the terminal
        const std::string start = pty.drain();
        EXPECT_NE(start.find("\x1b="), std::string::npos);          // application keypad
        EXPECT_NE(start.find("\x1b[?u\x1b[c"), std::string::npos);  // kitty and attributes
        termios t{};
        ::tcgetattr(pty.slave, &t);
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
        EXPECT_TRUE(t.c_lflag & ISIG);  // Ctrl-C still stops a batch run
        // Keys that once vanished here, and Alt as an Esc prefix.
        pty.type("\x1b[15~\x1b[21~\x1b[H\x1b[3~\x1b[1;5C\x1bx\x1bOj\x1bOk\x1bOm");
        EXPECT_EQ(readAll(kbd),
                  (std::vector<std::uint16_t>{kbF5, kbF10, kbHome, kbDel, kbCtrlRight, kbAltX,
                                              kbPadStar, kbPadPlus, kbPadMinus}));
        EXPECT_FALSE(kbd.seesModifierAndLockKeys());
        // The terminal answers that it speaks the kitty protocol: flags 1, 2 and 8 go on.
        pty.type("\x1b[?0u\x1b[?62;22c");
        EXPECT_FALSE(kbd.waitForKey(100));
        EXPECT_NE(pty.drain().find("\x1b[>11u"), std::string::npos);
        EXPECT_TRUE(kbd.seesModifierAndLockKeys());
        pty.type("\x1b[57441;2u");  // left Shift alone ends a wait with the flags changed
        EXPECT_FALSE(kbd.waitForKey(500));
        EXPECT_EQ(kbd.shiftFlags() & kShiftLeft, kShiftLeft);
        pty.type("\x1b[57441;1:3u\x1b[57414u");
        EXPECT_EQ(readAll(kbd), (std::vector<std::uint16_t>{kbPadEnter}));
    }
    const std::string end = pty.drain();
    EXPECT_NE(end.find("\x1b[<u"), std::string::npos);  // kitty flags popped
    EXPECT_NE(end.find("\x1b>"), std::string::npos);    // numeric keypad again
    termios after{};
    ::tcgetattr(pty.slave, &after);
    EXPECT_TRUE(after.c_lflag & ICANON);
}

TEST(TerminalPcKeyboard, WhatIsNoTerminalTypesNothing) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    VirtualClock clock;
    TerminalPcKeyboard kbd(std::make_unique<PosixTerminal>(fds[0], fds[0]), clock, noEnvironment);
    EXPECT_FALSE(kbd.waitForKey(100));
    EXPECT_EQ(clock.nowMs(), 100u);
    EXPECT_EQ(kbd.readKey(), 0);
    ::close(fds[0]);
    ::close(fds[1]);
}

// A batch run waiting for keys when the terminal hangs up, with no SIGHUP to say so: it ends as
// SIGHUP ends it. Once the run is over and the terminal is being given back, a hang-up ends
// nothing: the run's own exit code stands.
void hangUpWhile(bool running) {
    test::PtyPair pty;
    VirtualClock clock;
    TerminalPcKeyboard kbd(std::make_unique<PosixTerminal>(pty.slave, pty.slave), clock,
                           noEnvironment);
    kbd.keyWaiting();  // takes the terminal
    ::close(pty.master);
    pty.master = -1;
    if (running)
        kbd.waitForKey(15000);
    else
        kbd.stop();
    std::exit(0);
}

TEST(TerminalPcKeyboardDeathTest, AHangUpEndsTheRunAsSighupDoes) {
    EXPECT_EXIT(hangUpWhile(true), testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(hangUpWhile(false), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace talvo
