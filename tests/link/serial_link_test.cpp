/*
 * Drives KeyboardLink against a scripted serial line and a clock the tests can read, and checks
 * the bytes sent, the milliseconds spent and the flags left in the context. A test prepares a
 * LinkContext, lets selectLink choose and open the port, and may then send frames or plain bytes;
 * c.line is used only after selectLink has succeeded. answerFrames scripts the device's reply, so
 * a frame's result follows from what the line was told to answer. Choices and outcomes pass
 * through the context, as options.linkPort and linkTimedOut.
 */
#include <gtest/gtest.h>

#include "core/messages.h"
#include "link/frames.h"
#include "link/keyboard_link.h"
#include "link_test_fakes.h"

namespace talvo {
namespace {

using test::answerFrames;
using test::LinkContext;

TEST(SelectLink, SetsUpTheSerialPort) {
    LinkContext c;
    // With the port given on the command line selectLink asks nothing, so a null dialog pointer is
    // enough.
    c.ctx().options.portFromCommandLine = true;
    KeyboardLink link(c.ctx(), nullptr);
    ASSERT_TRUE(link.selectLink());
    ASSERT_NE(c.line, nullptr);
    EXPECT_TRUE(c.line->dtr);
    EXPECT_TRUE(c.line->rts);

    // A stale byte is dropped before each frame.
    c.line->incoming.push_back('x');
    // Left in place, the x would be read as the reply and fail the frame, as the garbage case
    // below does. 7 is the frame's length: the * and two characters for each of the three values.
    c.line->answer = answerFrames(7);
    EXPECT_TRUE(link.sendKeyFrame(1, 2, 3));
    EXPECT_EQ(c.line->sent, "*010203");
}

TEST(SelectLink, PortTheBiosDoesNotKnow) {
    LinkContext batch;
    batch.ctx().options.linkPort = 2;
    KeyboardLink link(batch.ctx(), nullptr);
    try {
        (void)link.selectLink();
        // A plain return from selectLink ends up here; FAIL also leaves the test, so the
        // interactive half does not run.
        FAIL() << "the batch run should have ended";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(batch.t.tp.lines(),
              (std::vector<std::string>{"", "Error !! COM port not found or COM error", ""}));

    // Interactive: the message, and the run goes on; every frame then times out.
    LinkContext inter;
    inter.makeInteractive();
    inter.ctx().options.linkPort = 3;
    // The dialog's answers count from 0 and link ports from 1, so 3 selects port 4.
    inter.programmingUi.portAnswer = 3;
    KeyboardLink ilink(inter.ctx(), &inter.programmingUi);
    EXPECT_TRUE(ilink.selectLink());
    ASSERT_EQ(inter.uiServices.boxes.size(), 1u);
    EXPECT_EQ(inter.uiServices.boxes[0].text, "Error !! COM port not found or COM error");
    EXPECT_FALSE(ilink.sendKeyFrame(1, 2, 3));
    EXPECT_TRUE(inter.ctx().linkTimedOut);
}

TEST(SelectLink, TheSendUsingDialog) {
    // answer is the dialog's choice, nullopt a cancelled dialog: selectLink then returns false and
    // linkPort stays as it was. Choice n becomes link n + 1. asked records the preselected choice,
    // normally link - 1, and kbd where that entry is offered: link 4 asks with 3, and the answer 4
    // gives link 5.
    struct Case {
        KeyboardType type;
        std::uint8_t link;
        std::uint8_t commandLinePort;
        std::optional<int> answer;
        bool result;
        std::uint8_t linkAfter;
        const char* asked;
    };
    const Case cases[] = {
        {KeyboardType::preh, 1, 0, 2, true, 3, "choosePort 0 kbd"},
        {KeyboardType::cherry, 4, 0, 4, true, 5, "choosePort 3 kbd"},
        {KeyboardType::reducedMacros, 2, 0, 0, true, 1, "choosePort 1"},
        {KeyboardType::slatePad, 1, 0, std::nullopt, false, 1, "choosePort 0"},
        {KeyboardType::preh, 5, 3, std::nullopt, false, 5, "choosePort 4 kbd"},
        // KBD not offered: the command line's port where the dialog has it, else COM1.
        {KeyboardType::noMacros, 5, 5, std::nullopt, false, 5, "choosePort 0"},
        {KeyboardType::slatePad, 5, 0, 0, true, 1, "choosePort 0"},
        {KeyboardType::slatePad, 5, 3, 2, true, 3, "choosePort 2"},
        {KeyboardType::reducedMacros, 5, 5, 0, true, 1, "choosePort 0"},
    };
    for (const auto& cs : cases) {
        LinkContext c;
        c.makeInteractive();
        c.ctx().setup.options.keyboardType = cs.type;
        c.ctx().options.linkPort = cs.link;
        c.ctx().options.commandLinePort = cs.commandLinePort;
        c.programmingUi.portAnswer = cs.answer;
        KeyboardLink link(c.ctx(), &c.programmingUi);
        EXPECT_EQ(link.selectLink(), cs.result) << cs.asked;
        EXPECT_EQ(c.ctx().options.linkPort, cs.linkAfter) << cs.asked;
        EXPECT_EQ(c.programmingUi.events, std::vector<std::string>{cs.asked});
    }

    // The port from the command line is used without asking.
    LinkContext c;
    c.makeInteractive();
    c.ctx().options.portFromCommandLine = true;
    KeyboardLink link(c.ctx(), &c.programmingUi);
    EXPECT_TRUE(link.selectLink());
    EXPECT_TRUE(c.programmingUi.events.empty());
}

TEST(SerialLink, PacingAndTimeouts) {
    LinkContext c;
    KeyboardLink link(c.ctx(), nullptr);
    ASSERT_TRUE(link.selectLink());
    const auto start = c.clock().nowMs();
    EXPECT_TRUE(link.serialSendString("abcdefg"));
    EXPECT_EQ(c.clock().nowMs() - start, 7u);  // 1 ms after every byte

    // The device vanishes after the third byte: the failing byte is waited for too, and
    // nothing more is sent.
    c.line->sent.clear();
    c.line->dieAfter = 3;
    const auto t0 = c.clock().nowMs();
    EXPECT_FALSE(link.serialSendString("abcdefg"));
    EXPECT_TRUE(c.ctx().linkTimedOut);
    EXPECT_EQ(c.line->sent, "abc");
    // 3 ms for abc and a fourth for the d that failed.
    EXPECT_EQ(c.clock().nowMs() - t0, 4u);

    // A receive that times out gives 0; the next transfer clears the flag.
    c.line->dieAfter = -1;
    // 0 is also a possible data byte, so linkTimedOut is what tells a timeout.
    EXPECT_EQ(link.serialReceiveByte(), 0);
    EXPECT_TRUE(c.ctx().linkTimedOut);
    EXPECT_TRUE(link.serialSendString("x"));
    EXPECT_FALSE(c.ctx().linkTimedOut);
}

TEST(SerialLink, Acknowledgements) {
    // Refusal and timeout are separate results: - and garbage fail the frame without setting
    // linkTimedOut. ms is 1 for each of the seven bytes plus 10 in every case; silence adds the
    // whole receive timeout.
    struct Case {
        const char* what;
        std::string reply;
        bool ok;
        bool timedOut;
        std::uint64_t ms;  // the time the frame takes
    };
    const Case cases[] = {
        {"+", "+", true, false, 7 + 10},
        {"-", "-", false, false, 7 + 10},
        {"garbage", "\xA5", false, false, 7 + 10},
        {"no answer", "", false, true, 7 + 10 + kReceiveTimeoutMs},
    };
    for (const auto& cs : cases) {
        LinkContext c;
        KeyboardLink link(c.ctx(), nullptr);
        ASSERT_TRUE(link.selectLink());
        c.line->answer = answerFrames(7, cs.reply);
        const auto t0 = c.clock().nowMs();
        EXPECT_EQ(link.sendKeyFrame(0x04, 0x1C, 0x00), cs.ok) << cs.what;
        EXPECT_EQ(c.ctx().linkTimedOut, cs.timedOut) << cs.what;
        EXPECT_EQ(c.clock().nowMs() - t0, cs.ms) << cs.what;
        // Each half byte is sent as 30h plus its value, not as a hex digit: 1Ch becomes 1 and <,
        // since 30h + 12 is 3Ch.
        EXPECT_EQ(c.line->sent, "*041<00") << cs.what;
    }
}

TEST(SerialLink, MemoryFrameAndLinkFiveOnSerialFrames) {
    LinkContext c;
    KeyboardLink link(c.ctx(), nullptr);
    ASSERT_TRUE(link.selectLink());
    c.line->answer = answerFrames(4);
    EXPECT_TRUE(link.sendMemoryFrame(2047, 0xFF));
    // 2047 is 7FFh; its upper part, 7, appears shifted left by one as 0Eh.
    EXPECT_EQ(c.line->sent, std::string("\x40\xFF\x0E\xFF", 4));

    // Types that send serial frames over link 5 address BIOS port 4, which does not exist.
    c.ctx().options.linkPort = 5;
    EXPECT_FALSE(link.sendKeyFrame(1, 2, 3));
    EXPECT_TRUE(c.ctx().linkTimedOut);
    // Still the four bytes of the memory frame: the key frame put nothing on the line.
    EXPECT_EQ(c.line->sent.size(), 4u);
}

}  // namespace
}  // namespace talvo
