/*
 * Tests the opening of a programming run: the wait for the three signature keys on the keyboard
 * interface, the ROM version query on a serial line, and the claim a run makes on the keyboard
 * interface. Keys and reply bytes are scripted beforehand, the link is called, and its result is
 * compared with console lines, UI events, typematic settings and elapsed time. The clock is moved
 * by the fakes and the link's own waits, so exact millisecond sums can be expected.
 */
#include <gtest/gtest.h>

#include "link/keyboard_link.h"
#include "link_test_fakes.h"

namespace talvo {
namespace {

using test::LinkContext;

constexpr std::uint16_t kOther = 0x1E61;  // 'a'

// The link is built from `c`, so `c` must be declared first. It is also built before the
// constructor body sets the port, which works because the link looks at the options when it is
// used.
struct HandshakeTest : ::testing::Test {
    HandshakeTest() { c.ctx().options.linkPort = kKeyboardInterfaceLink; }
    void signatureAt(std::uint64_t t) {
        c.keyboard.addKeys(t, {kSignatureStar, kSignaturePlus, kSignatureMinus});
    }
    // Looks at the last typematic setting, which a failed wait leaves at the restore values. After
    // a successful wait the tests expect no such setting.
    bool restored() const {
        const auto& tv = c.keyboard.typematics();
        return !tv.empty() && tv.back().rate == kRestoreRate && tv.back().delay == kRestoreDelay;
    }
    LinkContext c;
    KeyboardLink link{c.ctx(), nullptr};
};

// The first flush ends at 50 ms and each silent second lowers the count: 15 until 1050, 14 until
// 2050, then 13 when the signature comes at 2300.
TEST_F(HandshakeTest, SignatureFoundWithTheBatchPicture) {
    signatureAt(2300);
    EXPECT_TRUE(link.waitForProgramMode());
    EXPECT_FALSE(c.ctx().awaitingProgramMode);
    EXPECT_FALSE(restored());
    const auto lines = c.t.tp.lines();
    // One heading, fifteen picture rows (seven rows of cells with eight borders), an empty line
    // and the count make 18. The count is rewritten in place, so it stays one line.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "To start Program mode: Press both upper left & right keys.");
    EXPECT_EQ(lines[1],
              "┌─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┬─────┐");
    EXPECT_EQ(lines[2],
              "│█████│     │     │     │     │     │     │     │     │     │     │█████│");
    EXPECT_EQ(lines[3],
              "├─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┤");
    EXPECT_EQ(lines[4],
              "│     │     │     │     │     │     │     │     │     │     │     │     │");
    EXPECT_EQ(lines[15],
              "└─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┘");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], "Waiting 13...");  // two seconds passed without the signature
}

TEST_F(HandshakeTest, OnATerminalTheCornersBlinkAndStopBlinking) {
    // A console on a terminal: SGR blink for the corners, relative moves for the rewrites.
    test::TestPlatform tp(true);
    Context ctx(tp.platform());
    ctx.options.batchMode = true;
    ctx.options.linkPort = kKeyboardInterfaceLink;
    ScriptedPcKeyboard kbd(tp.clock);
    ctx.platform.keyboard = &kbd;
    kbd.addKeys(600, {kSignatureStar, kSignaturePlus, kSignatureMinus});
    KeyboardLink l(ctx, nullptr);
    EXPECT_TRUE(l.waitForProgramMode());
    const std::string& out = tp.output;
    EXPECT_NE(out.find("\x1b[0;5m█████\x1b[0m│"), std::string::npos);
    // From the status row back up to the first cell row, then the normal attribute.
    EXPECT_NE(out.find("\x1b[15A\r\x1b[1C█████"), std::string::npos);
    EXPECT_NE(out.find("Waiting 15..."), std::string::npos);
}

// Two false starts are dropped, and the whole signature is needed again at 900 ms. The count must
// still read 15, since a wrong key is not a silent second.
TEST_F(HandshakeTest, AWrongKeyRestartsTheSearchWithoutCostingASecond) {
    c.keyboard.addKeys(100, {kSignatureStar, kOther});
    c.keyboard.addKeys(200, {kSignatureStar, kSignaturePlus, kOther});
    signatureAt(900);
    EXPECT_TRUE(link.waitForProgramMode());
    EXPECT_EQ(c.t.tp.lines().back(), "Waiting 15...");
}

// The keys come every 700 ms, so a full second of silence never builds up between them. The last
// one is at 100 + 28 * 700 = 19700, and the three counted seconds start there.
TEST_F(HandshakeTest, UnrelatedKeysNeverAdvanceTheCount) {
    c.ctx().options.waitSeconds = 3;
    for (std::uint64_t t = 100; t < 20000; t += 700)
        c.keyboard.addKey(t, kOther);
    EXPECT_FALSE(link.waitForProgramMode());
    // Three seconds without a key only after the stream ended.
    EXPECT_GE(c.clock().nowMs(), 19700u + 3000u);
    EXPECT_TRUE(restored());
    EXPECT_EQ(c.t.tp.lines().back(), "Waiting  0...");
}

TEST_F(HandshakeTest, TimesOutAfterTheWaitTime) {
    struct Case {
        std::int16_t seconds;
        std::uint64_t ms;
    };
    // A slow flush pass before and after the wait.
    for (const Case cs : {Case{3, 50 + 3000 + 50}, Case{15, 50 + 15000 + 50}, Case{0, 100}}) {
        // A new context for each case starts the clock at zero, so the total time can be compared
        // directly.
        LinkContext lc;
        lc.ctx().options.waitSeconds = cs.seconds;
        lc.ctx().options.quietMode = true;
        KeyboardLink l(lc.ctx(), nullptr);
        EXPECT_FALSE(l.waitForProgramMode());
        EXPECT_EQ(lc.clock().nowMs(), cs.ms) << cs.seconds;
        EXPECT_TRUE(lc.t.tp.output.empty());
        ASSERT_EQ(lc.keyboard.typematics().size(), 1u);
        EXPECT_EQ(lc.keyboard.typematics()[0].rate, kRestoreRate);
    }
}

// The star at 100 ms is followed by 1200 ms without a key. The second that runs out in between
// discards it, and plus and minus alone do not make a signature.
TEST_F(HandshakeTest, APauseInsideTheSignatureRestartsTheSearch) {
    c.ctx().options.waitSeconds = 2;
    c.keyboard.addKey(100, kSignatureStar);
    c.keyboard.addKeys(1300, {kSignaturePlus, kSignatureMinus});  // more than a second later
    EXPECT_FALSE(link.waitForProgramMode());
}

// With a UI the wait is shown as events and nothing is printed. Its own link is needed here, since
// the fixture's link was built without a UI.
TEST_F(HandshakeTest, InteractiveDisplay) {
    c.makeInteractive();
    c.ctx().options.waitSeconds = 2;
    KeyboardLink l(c.ctx(), &c.programmingUi);
    EXPECT_FALSE(l.waitForProgramMode());
    EXPECT_EQ(c.programmingUi.events,
              (std::vector<std::string>{"wait started", "seconds 2", "redraw on", "redraw off",
                                        "seconds 1", "redraw on", "redraw off", "redraw off",
                                        "wait ended"}));
    EXPECT_TRUE(c.t.tp.output.empty());
    // The interactive wait takes 500 ms more than the 2100 ms that two seconds and two flush
    // passes account for.
    EXPECT_EQ(c.clock().nowMs(), 50u + 2000u + 500u + 50u);
}

// The version is the reply byte minus 0xA4, so 0xA7 reads as 3. Replies from 0xA4 to 0xAD give 0
// to 9; the neighbours 0xA3 and 0xAE, or no reply, leave the version unset and show nothing.
TEST(RomVersion, QueryAndDisplay) {
    struct Case {
        std::string reply;
        const char* line;  // nullptr: nothing shown
    };
    const Case cases[] = {
        {"\xA7", "KBD ROM Ver = 3.00"},
        {"\xA4", "KBD ROM Ver = 0.00"},
        {"\xAD", "KBD ROM Ver = 9.00"},
        {"\xAE", nullptr},
        {"\xA3", nullptr},
        {"", nullptr},
    };
    for (const auto& cs : cases) {
        LinkContext c;
        KeyboardLink link(c.ctx(), nullptr);
        // The fake line exists only once the port is opened, so `c.line` must not be used before
        // this succeeds.
        ASSERT_TRUE(link.selectLink());
        c.line->answer = [&](const std::string& sent) {
            return sent.back() == 'V' ? cs.reply : std::string();
        };
        link.queryRomVersion();
        EXPECT_EQ(c.line->sent, "V");
        if (cs.line) {
            EXPECT_EQ(c.t.tp.lines(), std::vector<std::string>{cs.line});
        } else {
            EXPECT_TRUE(c.t.tp.output.empty());
            EXPECT_FALSE(link.romVersion());
        }
    }

    // With a UI the version goes to the status line, and 0xA5 gives version 1. The query takes 411
    // ms in all on the scripted clock.
    LinkContext c;
    c.makeInteractive();
    c.ctx().options.portFromCommandLine = true;
    KeyboardLink link(c.ctx(), &c.programmingUi);
    ASSERT_TRUE(link.selectLink());
    c.line->answer = [](const std::string&) { return std::string("\xA5"); };
    const auto t0 = c.clock().nowMs();
    link.queryRomVersion();
    EXPECT_EQ(c.programmingUi.events, std::vector<std::string>{"status KBD ROM Ver = 1.00"});
    EXPECT_EQ(c.clock().nowMs() - t0, 1u + 10u + 400u);
    EXPECT_EQ(link.romVersion(), 1);
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// The scripted keyboard, telling when a run takes the keyboard interface and gives it back.
class ClaimRecorder final : public PcKeyboard {
  public:
    // Holds a reference to the wrapped keyboard, which must outlive the recorder.
    explicit ClaimRecorder(PcKeyboard& keys) : keys_(keys) {}
    bool keyWaiting() override { return keys_.keyWaiting(); }
    bool waitForKey(std::uint32_t ms) override { return keys_.waitForKey(ms); }
    std::uint16_t readKey() override { return keys_.readKey(); }
    std::uint8_t shiftFlags() override { return 0; }
    std::uint8_t extendedShiftFlags() override { return 0; }
    bool enhanced() override { return true; }
    void setTypematic(std::uint8_t r, std::uint8_t d) override { keys_.setTypematic(r, d); }
    // Records the call without passing it on; true is a claim and false a release, in the order
    // they came.
    void linkInUse(bool inUse) override { claims.push_back(inUse); }
    std::vector<bool> claims;

  private:
    PcKeyboard& keys_;
};

TEST(KeyboardClaim, ARunHoldsTheKeyboardInterfaceFromTheHandshakeToItsEnd) {
    test::LinkContext c;
    ClaimRecorder kbd(c.keyboard);
    c.ctx().platform.keyboard = &kbd;
    c.ctx().options.linkPort = kKeyboardInterfaceLink;
    c.keyboard.addKeys(100, {kSignatureStar, kSignaturePlus, kSignatureMinus});
    {
        // The inner scope ends the link's life at a known point. Building the link claims nothing,
        // the handshake claims once, the frame after it does not claim again, and the release
        // comes when the link is destroyed.
        KeyboardLink link(c.ctx(), nullptr);
        EXPECT_TRUE(kbd.claims.empty());
        EXPECT_TRUE(link.waitForProgramMode());
        (void)link.sendMemoryFrame(0, 0);  // only the claim matters here
        EXPECT_EQ(kbd.claims, (std::vector<bool>{true}));
    }
    EXPECT_EQ(kbd.claims, (std::vector<bool>{true, false}));
    // A serial run never takes it.
    c.ctx().options.linkPort = 1;
    {
        KeyboardLink link(c.ctx(), nullptr);
        (void)link.selectLink();
        (void)link.sendMemoryFrame(0, 0);
    }
    // Still the two entries of the first run, so the serial run neither claimed nor released.
    EXPECT_EQ(kbd.claims.size(), 2u);
}

}  // namespace
}  // namespace talvo
