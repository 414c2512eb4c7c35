/*
 * Checks both ways an error is reported. In batch mode the text is printed unless quiet, the
 * speaker sounds and ProgramExit is thrown, so the call does not return; in interactive mode a
 * message box is shown and its answer is returned. A recording platform and a scripted user
 * interface capture the output, tones and boxes.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

using test::ScriptedUi;
using test::TestContext;
using Lines = std::vector<std::string>;

TEST(ReportError, BatchLinesBeepAndExit) {
    struct Case {
        ErrorCode code;
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {ErrorCode::keyProgramming, "", {"", "Error !! Key programming error !!", ""}},
        {ErrorCode::communication,
         "",
         {"", "Communication Error !! Cable not connected, wrong keyboard type or COM port.", ""}},
        {static_cast<ErrorCode>(99), "", {"", "Error !! ", ""}},
        {ErrorCode::ownText,
         "Keys input file error in line 3 !!\r\rRow not in range !!\r",
         {"", "Error !! Keys input file error in line 3 !!", "", "Row not in range !!", "", ""}},
    };
    for (const Case& c : cases) {
        TestContext t;
        try {
            reportError(t.ctx, c.code, c.text);
            // Reached only if the call comes back, which in batch mode it must not.
            ADD_FAILURE() << "batch reportError returned";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
        }
        // Printed text has a blank line before and after it, and each carriage return starts a new
        // line. The final one in the keys file message therefore adds a second blank line at the
        // end.
        EXPECT_EQ(t.tp.lines(), c.lines) << static_cast<int>(c.code);
        EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{300, 300}}));
    }
}

TEST(ReportError, QuietBatchOnlyBeeps) {
    TestContext t;
    t.ctx.options.quietMode = true;
    EXPECT_THROW(reportError(t.ctx, ErrorCode::setKey), ProgramExit);
    // Quiet mode drops the text but neither the tone nor the exit.
    EXPECT_EQ(t.tp.output, "");
    EXPECT_EQ(t.tp.speaker.tones().size(), 1u);
}

TEST(ReportError, InteractiveBoxAnswers) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    // The answers are used up in order, one for each box.
    ui.answers = {Answer::cancel, Answer::ok};
    EXPECT_EQ(reportError(t.ctx, ErrorCode::comPort), Answer::cancel);
    EXPECT_EQ(reportError(t.ctx, ErrorCode::communication), Answer::ok);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Error !! COM port not found or COM error");
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::information);
    EXPECT_EQ(ui.boxes[0].buttons, kButtonOK | kButtonCancel);
    EXPECT_TRUE(ui.boxes[0].placed);
    // The box breaks this message over several lines, while batch mode prints the same error on
    // one.
    EXPECT_EQ(ui.boxes[1].text,
              "Communication Error !!\r\rCable not connected,\rwrong keyboard type or COM port.");
    EXPECT_EQ(t.tp.speaker.tones().size(), 2u);
    EXPECT_EQ(t.tp.output, "");
}

}  // namespace
}  // namespace talvo
