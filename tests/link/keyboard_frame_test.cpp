/*
 * Tests the frame exchange over the PC keyboard interface. The link flushes waiting keys, sends
 * five values as typematic settings and then reads the echo as keystrokes up to an equals sign.
 * The scripted keyboard queues its echo when the fifth value arrives, which lets the tests set the
 * delays exactly and check the result, the timing and the debug log.
 */
#include <gtest/gtest.h>

#include "link/frames.h"
#include "link/keyboard_link.h"
#include "link_test_fakes.h"

namespace talvo {
namespace {

using test::LinkContext;

// Keystroke words for echo characters (the scan code does not matter to the link).
std::uint16_t keyWord(char c) {
    // The cast to unsigned char keeps a character above 0x7F from spreading its sign into the scan
    // code byte.
    return static_cast<std::uint16_t>(0x3000 | static_cast<unsigned char>(c));
}

struct KeyboardLinkTest : ::testing::Test {
    KeyboardLinkTest() {
        c.ctx().options.linkPort = kKeyboardInterfaceLink;
        // The keyboard types `echo` after the fifth value, with `gapMs` between characters
        // (the first after `firstMs`).
        c.keyboard.onTypematic = [this](std::uint8_t, std::uint8_t) {
            // Counts on across frames, so a second frame in the same test gets its echo too.
            if (++values % 5 != 0) return;
            std::uint64_t t = c.clock().nowMs() + firstMs;
            for (char ch : echo) {
                c.keyboard.addKey(t, keyWord(ch));
                t += gapMs;
            }
        };
    }
    LinkContext c;
    KeyboardLink link{c.ctx(), nullptr};
    int values = 0;
    std::string echo;
    std::uint64_t firstMs = 0, gapMs = 0;
};

TEST_F(KeyboardLinkTest, FrameAsTypematicValuesWithItsEcho) {
    echo = "80cc0=";
    const auto t0 = c.clock().nowMs();
    EXPECT_TRUE(link.sendMemoryFrame(204, 0x80));
    const auto& tv = c.keyboard.typematics();
    ASSERT_EQ(tv.size(), 5u);
    const std::uint8_t expected[] = {8, 0, 12, 12, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tv[i].rate, expected[i]);
        EXPECT_EQ(tv[i].delay, 0);
    }
    // One fast flush pass, 1 ms after each of the first four values, 5 ms after the fifth.
    EXPECT_EQ(tv[0].atMs - t0, 10u);
    EXPECT_EQ(tv[4].atMs - tv[0].atMs, 4u);
    EXPECT_EQ(c.clock().nowMs() - tv[4].atMs, 5u);
}

// Waiting keys cost a second flush pass. At addresses 1 to 7 a pass takes 50 ms, so the first
// value goes out at 100 ms; at address 8 it takes 10 ms, so the delay is 20 ms.
TEST_F(KeyboardLinkTest, FlushPassesBeforeAFrame) {
    echo = "00010=";
    c.keyboard.addKeys(0, {keyWord('x'), keyWord('y')});
    EXPECT_TRUE(link.sendMemoryFrame(1, 0x00));  // addresses 1 to 7: slow passes
    EXPECT_EQ(c.keyboard.typematics()[0].atMs, 100u);
    EXPECT_EQ(c.keyboard.keysRead(), 8u);  // the two stale keys and the echo

    const auto t0 = c.clock().nowMs();
    echo = "00080=";
    c.keyboard.addKeys(t0, {keyWord('x'), keyWord('y')});
    EXPECT_TRUE(link.sendMemoryFrame(8, 0x00));
    // Index 5 is the first value of the second frame, since the first frame recorded five.
    EXPECT_EQ(c.keyboard.typematics()[5].atMs - t0, 20u);
}

TEST_F(KeyboardLinkTest, EchoFailuresAndTheDebugLog) {
    struct Case {
        const char* echo;
        std::uint64_t firstMs, gapMs;
        bool ok;
        const char* log;  // KBD.DBG afterwards, nullptr when none
    };
    // The wait for the first character ends 5 + 500 = 505 ms after the fifth value, so 504 passes
    // and 506 fails; between characters 200 ms passes and 201 fails. A mismatch is logged only
    // when the five characters differ: a missing or wrong end character fails the frame without a
    // log. Keys after the equals sign do not matter.
    const Case cases[] = {
        {"ffff7=", 504, 200, true, nullptr},  // 5 ms after the fifth value, then 500
        {"ffff7=", 506, 0, false, "Should be :ffff7 was \r\n"},
        {"ffff7=", 10, 201, false, "Should be :ffff7 was f\r\n"},
        {"ffff7", 0, 0, false, nullptr},
        {"ffff7-", 0, 0, false, nullptr},
        {"fffe7=", 0, 0, false, "Should be :ffff7 was fffe7=\r\n"},
        {"ffff7=zz", 0, 0, true, nullptr},
    };
    for (const auto& cs : cases) {
        // A new context for each case means that no log from an earlier case can be found.
        test::LinkContext lc;
        lc.ctx().options.linkPort = kKeyboardInterfaceLink;
        lc.ctx().options.debugLog = true;
        int n = 0;
        lc.keyboard.onTypematic = [&](std::uint8_t, std::uint8_t) {
            if (++n != 5) return;
            std::uint64_t t = lc.clock().nowMs() + cs.firstMs;
            for (const char* p = cs.echo; *p; ++p, t += cs.gapMs)
                lc.keyboard.addKey(t, keyWord(*p));
        };
        KeyboardLink l(lc.ctx(), nullptr);
        EXPECT_EQ(l.sendMemoryFrame(2047, 0xFF), cs.ok) << cs.echo << " " << cs.firstMs;
        if (cs.log) {
            EXPECT_EQ(lc.t.tp.dir.read(kDebugLogName), cs.log) << cs.echo;
        } else {
            EXPECT_FALSE(lc.t.tp.dir.exists(kDebugLogName)) << cs.echo;
        }
    }
}

// With the switch off a mismatch fails without leaving a file. With it on, the second mismatch
// replaces the first: the log names 45241, which is data 0x45 and address 0x124, and no longer
// 45231.
TEST_F(KeyboardLinkTest, DebugLogKeepsTheLastMismatchOnlyAndNeedsTheSwitch) {
    echo = "00000=";
    EXPECT_FALSE(link.sendMemoryFrame(0x123, 0x45));
    EXPECT_FALSE(c.t.tp.dir.exists(kDebugLogName));
    c.ctx().options.debugLog = true;
    EXPECT_FALSE(link.sendMemoryFrame(0x123, 0x45));
    EXPECT_FALSE(link.sendMemoryFrame(0x124, 0x45));
    EXPECT_EQ(c.t.tp.dir.read(kDebugLogName), "Should be :45241 was 00000=\r\n");
}

TEST_F(KeyboardLinkTest, TypematicAndReadPrimitives) {
    link.setTypematic(0x2A, 1);  // the rate field is 5 bits
    // 0x2A cut to five bits is 0x0A; the delay of 1 is passed on as it is.
    EXPECT_EQ(c.keyboard.typematics().back(), (ScriptedPcKeyboard::Typematic{0x0A, 1, 0}));
    c.keyboard.addKeys(0, {0x48E0, 0x1C0D});
    EXPECT_TRUE(link.pcKeyWaiting());
    // The low byte 0xE0 is replaced by zero and the scan code 0x48 stays, while Enter's 0x1C0D
    // below comes through unchanged.
    EXPECT_EQ(link.pcReadKey(), 0x4800);  // grey keys read as the keypad ones
    EXPECT_EQ(link.pcReadKey(), 0x1C0D);
    EXPECT_FALSE(link.pcKeyWaiting());
}

}  // namespace
}  // namespace talvo
