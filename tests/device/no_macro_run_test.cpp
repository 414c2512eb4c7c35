/*
 * Runs the programming of a keyboard type without macros against a simulated keyboard, then
 * compares console lines, frames, key words, tones and dialogs with what is expected. The first
 * test goes through the command line and an encoded setup file; the others put the setup straight
 * into the run and start it. An option string given to SimRun makes a chosen frame go wrong. Frame
 * counts tie the tests together: a complete run is 84 key frames followed by 5 closing frames, 89
 * in all.
 */
#include <gtest/gtest.h>

#include "core/command_line.h"
#include "core/setup_file.h"
#include "core/startup.h"
#include "link/key_matrix.h"
#include "sim_run.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;
using test::SimRun;
using Lines = std::vector<std::string>;

// Keys not set here stay empty and are still sent, as code 00 00. Several expected values below
// follow from this setup, so a change to a key or to the header key changes the transcripts too.
KeyboardSetup typeZeroSetup() {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::noMacros);
    s.key(1).lower() = def("a");
    s.key(2).lower() = def("[Delay]");
    s.key(84).lower() = def("[F1]");
    s.key(84).level(KeyLevel::func1) = def("xy");  // not used by this type
    s.msr.headerKey = def("[F2]z");                // first token only
    s.msr.options = 1;
    return s;
}

TEST(NoMacroRun, BatchFlowFromTheSetupFile) {
    SimRun r;
    r.t.tp.dir.write("SETUP.KBD", encodeSetupFile(typeZeroSetup()));
    StartupParts parts;
    // The null second argument means there is no programming dialog, so progress and errors go to
    // the console.
    parts.programKeyboard = [](Context& c) { programKeyboard(c, nullptr); };
    EXPECT_EQ(runTalvo(r.ctx(), {"SETUP", "/B"}, parts), 0);
    EXPECT_EQ(r.lines(), (Lines{"", kBannerTitle, kBannerRights, "", "Setup file is SETUP.KBD",
                                "Setup Keyboard type = No Macros", "Using COM1:", "",
                                "Programming key 84 of 84...", "Programming ok.", ""}));

    Lines expected;
    for (int n = 1; n <= kKeyCount; ++n) {
        char buf[16];
        // Only the three defined keys have a code. Key 84 gives 05 00 from its lower level [F1];
        // the "xy" on func1 leaves no trace.
        const char* code = n == 1 ? "1C 00" : n == 2 ? "0A AB" : n == 84 ? "05 00" : "00 00";
        std::snprintf(buf, sizeof buf, "KEY %02X %s", keySlot(n), code);
        expected.push_back(buf);
    }
    // The closing frames follow the last key in this fixed order. The header key shows as 06 00 in
    // slot 65, from [F2] alone, and FF FF FF ends the run.
    for (const char* l :
         {"KEY 95 01 00", "KEY 96 01 00", "KEY 65 06 00", "KEY 66 5A 00", "KEY FF FF FF"})
        expected.push_back(l);
    EXPECT_EQ(r.transcript, expected);
    // Frames go out in key number order, but each carries the key's slot: key 1 is slot 04 and key
    // 84, at index 83, is slot 5F.
    EXPECT_EQ(r.transcript.front(), "KEY 04 1C 00");
    EXPECT_EQ(r.transcript[83], "KEY 5F 05 00");
    // The key codes sent are kept in the setup.
    EXPECT_EQ(r.setup().key(2).keyCode.str(), std::string("\x0A\xAB", 2));
    // The length is given explicitly because the code is two zero bytes, which a plain C string
    // would cut to nothing.
    EXPECT_EQ(r.setup().key(3).keyCode.str(), std::string(2, 0));
}

TEST(NoMacroRun, PacingOfARun) {
    SimRun r;
    r.setup() = typeZeroSetup();
    r.ctx().options.quietMode = true;
    EXPECT_EQ(r.run(), 0);
    // 89 frames of 7 bytes (1 ms each) and 10 ms before each answer, then 200 ms.
    EXPECT_EQ(r.t.tp.clock.nowMs(), 89u * (7 + 10) + 200);
    EXPECT_TRUE(r.t.tp.output.empty());
}

// Two macro keys are set but one message and one tone come out: a batch run ends at the first such
// key. The exit code is still 0.
TEST(NoMacroRun, MacroKeysStopABatchRunBeforeAnythingIsSent) {
    SimRun r;
    r.setup() = typeZeroSetup();
    r.setup().key(5).lower() = def("ab");
    r.setup().key(9).lower() = def("cd");
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(r.lines(), Lines{" Layout contains MACROS !!"});
    EXPECT_EQ(r.serialDevice, nullptr);  // the port was never opened
    EXPECT_EQ(r.t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{300, 300}}));
}

// No frame is repeated and none follows the failing one, so the transcript length equals the
// number of the failing frame, which is recorded even when it gets no answer. A refusal is worded
// by phase: frame 5 is a key frame, while frame 86 is the second closing frame (84 + 2).
TEST(NoMacroRun, FailuresEndTheRunAtTheFailingFrame) {
    struct Case {
        const char* options;
        const char* message;
        std::size_t frames;
    };
    const Case cases[] = {
        {"fail=5", "Communication Error !! Cable not connected, wrong keyboard type or COM port.",
         5},
        {"nak=5", "Error !! Set Key Error !!", 5},
        {"nak=86", "Error !! Key programming error !!", 86},
        {"fail=89", "Communication Error !! Cable not connected, wrong keyboard type or COM port.",
         89},
    };
    for (const auto& c : cases) {
        SimRun r(c.options);
        r.setup() = typeZeroSetup();
        EXPECT_EQ(r.run(), 1) << c.options;
        EXPECT_EQ(r.transcript.size(), c.frames) << c.options;
        const Lines lines = r.lines();
        ASSERT_GE(lines.size(), 3u);
        // The last line is empty, so the message is the one before it. The size check above keeps
        // this index in range.
        EXPECT_EQ(lines[lines.size() - 2], c.message) << c.options;
    }
}

TEST(NoMacroRun, MissingPortAndKeyboardLink) {
    SimRun r;
    r.setup() = typeZeroSetup();
    r.ctx().options.linkPort = 2;  // COM2 is not there
    EXPECT_EQ(r.run(), 1);
    // A port that cannot be opened is reported before any key is counted, unlike link 5 below,
    // which gets as far as key 1.
    EXPECT_EQ(r.lines()[1], "Error !! COM port not found or COM error");

    // Link 5 with a type that sends serial frames: BIOS port 4, every frame times out.
    SimRun k;
    k.setup() = typeZeroSetup();
    k.ctx().options.linkPort = 5;
    EXPECT_EQ(k.run(), 1);
    EXPECT_EQ(k.lines(), (Lines{"Programming key 1 of 84...",
                                "Communication Error !! Cable not connected, wrong keyboard "
                                "type or COM port.",
                                ""}));
    EXPECT_TRUE(k.transcript.empty());
}

TEST(NoMacroRun, Interactive) {
    SimRun r;
    r.makeInteractive();
    r.setup() = typeZeroSetup();
    r.setup().key(5).lower() = def("ab");
    r.setup().key(9).lower() = def("cd");
    // Answers are used in order: Yes lets key 5 pass and Cancel stops at key 9. The check of all
    // keys comes before the port question, which is why no dialog event is recorded.
    r.uiServices.answers = {Answer::yes, Answer::cancel};
    r.programmingUi.portAnswer = 0;
    r.run(&r.programmingUi);
    ASSERT_EQ(r.uiServices.boxes.size(), 2u);
    EXPECT_EQ(r.uiServices.boxes[0].text, " Layout contains MACROS !!\r\r Continue anyway ?");
    EXPECT_EQ(r.uiServices.boxes[0].buttons, unsigned{kButtonYes | kButtonCancel});
    EXPECT_TRUE(r.transcript.empty());  // Cancel at the second macro key
    EXPECT_TRUE(r.programmingUi.events.empty());

    SimRun ok;
    ok.makeInteractive();
    ok.setup() = typeZeroSetup();
    ok.setup().key(5).lower() = def("ab");
    ok.uiServices.answers = {Answer::yes};
    ok.programmingUi.portAnswer = 0;
    ok.run(&ok.programmingUi);
    EXPECT_EQ(ok.transcript.size(), 89u);
    EXPECT_EQ(ok.transcript[4], "KEY 1C 1C 00");  // only the first token
    const auto& ev = ok.programmingUi.events;
    // Two events come before the keys, the port choice and the first status, then one status per
    // key. The 5 closing frames report nothing.
    ASSERT_EQ(ev.size(), 2u + 84u);
    EXPECT_EQ(ev[0], "choosePort 0");
    EXPECT_EQ(ev[1], "status Programming keyboard using COM1...");
    EXPECT_EQ(ev[2], "status (COM1) Programming keys... 1 of 84");
    EXPECT_EQ(ev.back(), "status (COM1) Programming keys... 84 of 84");
    // Box 0 is the macro question for key 5, box 1 the completion message.
    ASSERT_EQ(ok.uiServices.boxes.size(), 2u);
    EXPECT_EQ(ok.uiServices.boxes[1].text, "\r POS Setup completed. ");
    EXPECT_EQ(ok.uiServices.boxes[1].kind, MessageKind::information);
    EXPECT_EQ(ok.t.tp.speaker.tones().back(), (RecordingSpeaker::Tone{2000, 50}));

    // A failure: the message box, no completion box.
    SimRun bad("nak=3");
    bad.makeInteractive();
    bad.setup() = typeZeroSetup();
    bad.programmingUi.portAnswer = 0;
    bad.run(&bad.programmingUi);
    ASSERT_EQ(bad.uiServices.boxes.size(), 1u);
    EXPECT_EQ(bad.uiServices.boxes[0].text, "Error !! Set Key Error !!");
    EXPECT_EQ(bad.transcript.size(), 3u);
}

}  // namespace
}  // namespace talvo
