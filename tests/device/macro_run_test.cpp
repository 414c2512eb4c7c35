/*
 * Runs whole programming jobs against a simulated keyboard and checks three records: the
 * transcript of frames the keyboard received, the lines or boxes the user sees, and the virtual
 * clock. The expected frames come from the same image builders that the run uses, so these tests
 * cover the sending, not the content of the images. Options such as "nak=4" make the simulator
 * fail at a chosen frame. Each run needs its setup, and in interactive mode the port answer, in
 * place before it starts.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "link/full_image.h"
#include "link/keyboard_link.h"
#include "link/reduced_image.h"
#include "sim_run.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;
using test::SimRun;
using Lines = std::vector<std::string>;

// Serial runs end with this for a "fail" frame, and keyboard interface runs for a handshake that
// times out. A "nak" frame gives the key programming error.
const char* const kCommunication =
    "Communication Error !! Cable not connected, wrong keyboard type or COM port.";

// A small setup with two keys, one of them with two levels, and a card header. The slate pad
// starts at 2,5 to have its keys inside the keypad.
KeyboardSetup macroSetup(KeyboardType type) {
    KeyboardSetup s = test::newSetupOfType(type);
    const int first = type == KeyboardType::slatePad ? keyNumber(2, 5) : 1;
    s.key(first).lower() = def("[F1]12");
    s.key(first).level(KeyLevel::func1) = def("a");
    s.key(first + 1).lower() = def("x");
    s.msr.headerKey = def("[Esc]h");
    return s;
}

// Builds the transcript line of one byte, with three hex digits for the address: address 100 with
// data 0 gives "MEM 064 00".
std::string memLine(int address, int data) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "MEM %03X %02X", address, data);
    return buf;
}

TEST(ReducedRun, WordsAfterTheVersionQuery) {
    SimRun r;
    r.setup() = macroSetup(KeyboardType::reducedMacros);
    const ReducedImage image = buildReducedImage(r.setup());
    EXPECT_EQ(r.run(), 0);
    // The version query, one frame for each word, and the end frame.
    ASSERT_EQ(r.transcript.size(), 1u + image.next + 1u);
    EXPECT_EQ(r.transcript.front(), "VER");
    // Words count from 1 and image.next is itself sent, so the loop includes it. The query at
    // index 0 makes the word number equal to the transcript index.
    for (int n = 1; n <= image.next; ++n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "KEY %02X %02X %02X", n, image.at(n) >> 8,
                      image.at(n) & 0xFF);
        EXPECT_EQ(r.transcript[static_cast<std::size_t>(n)], buf);
    }
    EXPECT_EQ(r.transcript.back(), "KEY FF FF FF");
    const std::string count = std::to_string(image.next);
    // The progress text overwrites itself, so only its last state is left, with both numbers
    // equal.
    EXPECT_EQ(r.lines(),
              (Lines{"KBD ROM Ver = 1.00", "Programming key " + count + " of " + count + "..."}));
}

TEST(ReducedRun, OverflowSendsNothing) {
    SimRun r;
    r.setup() = test::newSetupOfType(KeyboardType::reducedMacros);
    // Ten keystrokes on each of the 84 keys, 840 in all, are more than the reduced image can hold.
    for (int n = 1; n <= kKeyCount; ++n)
        r.setup().key(n).lower() = def("abcdefghij");
    EXPECT_EQ(r.run(), 1);
    // The image is built before the port is opened, so a setup that is too large never reaches the
    // keyboard.
    EXPECT_EQ(r.serialDevice, nullptr);
    EXPECT_EQ(r.lines(),
              (Lines{"Programming key ", "Error !! Macros exceeded available space.", ""}));
}

TEST(ReducedRun, FailureAndTheEndFrame) {
    SimRun r("nak=4");
    r.setup() = macroSetup(KeyboardType::reducedMacros);
    EXPECT_EQ(r.run(), 1);
    // The refused frame is in the transcript too: the query and four words. The simulator's count
    // leaves out the query, so 4 means the fourth word.
    EXPECT_EQ(r.transcript.size(), 1u + 4u);
    // The message is the last line but one, because a failed run ends with an empty line.
    EXPECT_EQ(r.lines()[r.lines().size() - 2], "Error !! Key programming error !!");

    const int words = buildReducedImage(macroSetup(KeyboardType::reducedMacros)).next;
    // The end frame follows the last word, so its number is one more than the number of words. Its
    // failure must fail the run although all the words have arrived.
    SimRun last("fail=" + std::to_string(words + 1));  // the end frame
    last.setup() = macroSetup(KeyboardType::reducedMacros);
    EXPECT_EQ(last.run(), 1);
    EXPECT_EQ(last.transcript.back(), "KEY FF FF FF");
    EXPECT_EQ(last.lines()[last.lines().size() - 2], kCommunication);
}

TEST(ReducedRun, InteractiveMarksAndVersionWhateverTheLink) {
    SimRun r;
    r.makeInteractive();
    r.ctx().layoutWindowOpen = true;
    r.setup() = macroSetup(KeyboardType::reducedMacros);
    // Answer 0 selects COM1, as the status lines below show.
    r.programmingUi.portAnswer = 0;
    r.run(&r.programmingUi);
    const auto& ui = r.programmingUi;
    // Each of the 84 keys is marked once, from 1,1 to 7,12, although the number of words sent is a
    // different one.
    EXPECT_EQ(ui.matching("mark").size(), 84u);
    EXPECT_EQ(ui.matching("mark").front(), "mark 1,1");
    EXPECT_EQ(ui.matching("mark").back(), "mark 7,12");
    EXPECT_EQ(ui.events[1], "status Programming keyboard using COM1...");
    EXPECT_EQ(ui.events[2], "status KBD ROM Ver = 1.00");
    // The first progress status comes before the first mark, and its total is the number of words
    // in the image.
    EXPECT_EQ(ui.events[3], "status (COM1) Programming Keys... 1 of " +
                                std::to_string(buildReducedImage(r.setup()).next));
    EXPECT_EQ(ui.events[4], "mark 1,1");
    EXPECT_EQ(ui.events.back(), "refresh");
    EXPECT_EQ(r.uiServices.boxes.back().text, "\r POS Setup completed. ");
}

TEST(FullRun, EveryByteOverSerialThenTheEndMark) {
    for (KeyboardType type : {KeyboardType::preh, KeyboardType::slatePad, KeyboardType::cherry}) {
        SimRun r;
        r.setup() = macroSetup(type);
        // The image is built from a copy, so that a change buildFullImage may make to its argument
        // cannot reach the setup being run.
        KeyboardSetup copy = r.setup();
        const FullImage image = buildFullImage(copy);
        EXPECT_EQ(r.run(), 0) << typeNumber(type);
        ASSERT_EQ(r.transcript.size(), 1u + image.next + 1u) << typeNumber(type);
        EXPECT_EQ(r.transcript.front(), "VER");
        // Addresses start at 1, and the query at index 0 makes each address equal to its
        // transcript index.
        for (int a = 1; a <= image.next; ++a)
            EXPECT_EQ(r.transcript[static_cast<std::size_t>(a)], memLine(a, image.at(a)));
        EXPECT_EQ(r.transcript.back(), "MEM 7FF FF");
        // Also looks at what the simulator stored, since a frame could be recorded correctly and
        // still be kept at the wrong address.
        for (int a = 1; a < image.next; ++a)
            ASSERT_EQ(r.serialDevice->memory()[static_cast<std::size_t>(a)], image.at(a)) << a;
        const std::string count = std::to_string(image.next);
        EXPECT_EQ(r.lines(), (Lines{"KBD ROM Ver = 1.00",
                                    "Programming key " + count + " of " + count + "..."}));
    }
}

TEST(FullRun, WithoutMacrosAndWithoutAVersion) {
    // The query is still sent and counted in the transcript, but without an answer no version line
    // appears.
    SimRun r("version=none");
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(r.run(), 0);
    // An image without macros ends at address 204, which is 0CCh, so the frame at index 204 is its
    // last byte.
    EXPECT_EQ(r.transcript.size(), 1u + 204u + 1u);
    EXPECT_EQ(r.transcript[204], "MEM 0CC 00");
    EXPECT_EQ(r.lines(), Lines{"Programming key 204 of 204..."});
}

TEST(FullRun, OverflowAndFailures) {
    SimRun over;
    over.setup() = test::newSetupOfType(KeyboardType::cherry);
    // Thirty characters on each of 84 keys make 2520 keystrokes, more than there are addresses
    // below the end mark at 7FFh, which is 2047.
    const DefinitionText full = def("abcdefghijklmnopqrstuvwxyz1234");
    for (int n = 1; n <= kKeyCount; ++n)
        over.setup().key(n).lower() = full;
    EXPECT_EQ(over.run(), 1);
    EXPECT_EQ(over.serialDevice, nullptr);
    EXPECT_EQ(over.lines(), (Lines{"", "Error !! Macros exceeded available space.", ""}));

    SimRun nak("nak=100");
    nak.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(nak.run(), 1);
    EXPECT_EQ(nak.transcript.back(), "MEM 064 00");  // frame 100 is address 100
    EXPECT_EQ(nak.lines()[nak.lines().size() - 2], "Error !! Key programming error !!");
}

TEST(FullRun, StaleTimeoutDoesNotColourTheOverflowMessage) {
    SimRun r;
    r.makeInteractive();
    // If the run took this flag for its own, the overflow would be reported as a communication
    // error.
    r.ctx().linkTimedOut = true;  // left over from an earlier run
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    const DefinitionText full = def("abcdefghijklmnopqrstuvwxyz1234");
    for (int n = 1; n <= kKeyCount; ++n)
        r.setup().key(n).lower() = full;
    r.run(&r.programmingUi);
    ASSERT_EQ(r.uiServices.boxes.size(), 1u);
    EXPECT_EQ(r.uiServices.boxes[0].text, "Error !! Macros exceeded available space.");
}

TEST(FullRun, InteractiveMarksOnlyOnFullKeyboards) {
    for (KeyboardType type : {KeyboardType::preh, KeyboardType::slatePad}) {
        SimRun r;
        r.makeInteractive();
        r.ctx().layoutWindowOpen = true;
        r.setup() = test::newSetupOfType(type);
        r.programmingUi.portAnswer = 0;
        r.run(&r.programmingUi);
        const auto& ui = r.programmingUi;
        // The port question offers the keyboard interface for the first type but not for the slate
        // pad.
        EXPECT_EQ(ui.events[0], type == KeyboardType::preh ? "choosePort 0 kbd" : "choosePort 0");
        // The slate pad gets no marks, yet both types report progress for each of the 204
        // addresses.
        EXPECT_EQ(ui.matching("mark").size(), type == KeyboardType::slatePad ? 0u : 84u);
        EXPECT_EQ(ui.matching("status (COM1) Programming Keys... ").size(), 204u);
        EXPECT_EQ(ui.events.back(), "refresh");
    }
}

// --- The keyboard interface ---

struct KeyboardRun : SimRun {
    // By default the simulated user presses the corner keys after 300 ms. The link is kept in the
    // context's options and not in the setup, so tests can replace the setup afterwards without
    // losing it.
    explicit KeyboardRun(std::string options = "corners=300") : SimRun(std::move(options)) {
        ctx().options.linkPort = kKeyboardInterfaceLink;
    }
};

TEST(KeyboardInterfaceRun, HandshakeFramesAndTheTypematicRestore) {
    KeyboardRun r;
    r.setup() = macroSetup(KeyboardType::preh);
    KeyboardSetup copy = r.setup();
    const FullImage image = buildFullImage(copy);
    EXPECT_EQ(r.run(), 0);
    // No version query goes over this link: the transcript holds the bytes, the end mark and the
    // typematic restore. Without the query, address a stands at index a - 1.
    ASSERT_EQ(r.transcript.size(), image.next + 2u);
    for (int a = 1; a <= image.next; ++a)
        EXPECT_EQ(r.transcript[static_cast<std::size_t>(a - 1)], memLine(a, image.at(a)));
    EXPECT_EQ(r.transcript[static_cast<std::size_t>(image.next)], "MEM 7FF FF");
    EXPECT_EQ(r.transcript.back(), "TYP 0A 1");
    const Lines lines = r.lines();
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "To start Program mode: Press both upper left & right keys.");
    // The corner keys come within the first second, so the countdown is still at its starting
    // value.
    EXPECT_EQ(lines[17], "Waiting 15...");
    const std::string count = std::to_string(image.next);
    EXPECT_EQ(lines[18], "Programming key " + count + " of " + count + "...");
}

TEST(KeyboardInterfaceRun, KeypadOverTheKeyboardInterface) {
    KeyboardRun r;
    // Interactive mode does not offer this link for the slate pad, but a run that has it set must
    // work.
    r.setup() = macroSetup(KeyboardType::slatePad);
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(r.count("MEM"), 1u + static_cast<std::size_t>(buildFullImage(r.setup()).next));
}

TEST(KeyboardInterfaceRun, HandshakeTimesOut) {
    KeyboardRun r("corners=never");
    r.ctx().options.waitSeconds = 3;
    r.setup() = test::newSetupOfType(KeyboardType::cherry);
    EXPECT_EQ(r.run(), 1);
    // The restore is sent even though programming never began, so the user's keyboard does not
    // keep the handshake's typematic setting.
    EXPECT_EQ(r.transcript, Lines{"TYP 0A 1"});  // restored, nothing sent
    const Lines lines = r.lines();
    EXPECT_EQ(lines[17], "Waiting  0...");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], kCommunication);
    // In order: the flush pass, the three seconds of waiting, a second flush pass and the beep.
    EXPECT_EQ(r.t.tp.clock.nowMs(), 50u + 3000 + 50 + 300);  // and the error beep
}

TEST(KeyboardInterfaceRun, WrongEchoWithTheDebugLog) {
    KeyboardRun r("corners=300,badecho=3");
    r.ctx().options.debugLog = true;
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(r.run(), 1);
    // The run stops at the frame with the wrong echo: three frames, and no end mark, which would
    // count as a fourth.
    EXPECT_EQ(r.count("MEM"), 3u);
    EXPECT_EQ(r.t.tp.dir.read("KBD.DBG"), "Should be :00030 was 10030=\r\n");
    EXPECT_EQ(r.lines().back(), "");
    EXPECT_EQ(r.lines()[r.lines().size() - 2], "Error !! Key programming error !!");

    // Over this link a "fail" frame gives the same message as a wrong echo, not the communication
    // error of a serial run.
    KeyboardRun silent("corners=300,fail=2");
    silent.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(silent.run(), 1);
    EXPECT_EQ(silent.count("MEM"), 2u);
    EXPECT_EQ(silent.lines()[silent.lines().size() - 2], "Error !! Key programming error !!");
}

TEST(KeyboardInterfaceRun, PacingOfAFrame) {
    KeyboardRun r;
    r.ctx().options.quietMode = true;
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(r.run(), 0);
    // Handshake: a slow flush pass, the signature 300 ms after the program begins to wait for
    // it, a slow pass. Frames: addresses 1 to 7 with a 50 ms flush pass, the others 10 ms;
    // 4 x 1 ms and 5 ms after the values. Then 600 ms before the restore.
    const std::uint64_t handshake = 50 + 300 + 50;
    // The second group has 198 frames: addresses 8 to 204 are 197, and the end mark adds one. That
    // makes 7 x 59 + 198 x 19 = 4175 ms, and 5175 ms for the whole run.
    const std::uint64_t frames = 7 * (50 + 9) + (204 - 7 + 1) * (10 + 9);
    EXPECT_EQ(r.t.tp.clock.nowMs(), handshake + frames + 600);
}

TEST(KeyboardInterfaceRun, CornerKeysSoonAfterTheAskAndAgainAfterAFailedRun) {
    // However soon the user presses the corner keys, the flush before the wait keeps them.
    for (const char* options : {"corners=0", "corners=10", "corners=50", "corners=51"}) {
        KeyboardRun r(options);
        r.ctx().options.quietMode = true;
        r.setup() = test::newSetupOfType(KeyboardType::preh);
        EXPECT_EQ(r.run(), 0) << options;
        EXPECT_EQ(r.transcript.back(), "TYP 0A 1") << options;
    }
    // A run that fails leaves the keyboard in program mode (it takes the restore as a value);
    // asked again, it enters program mode afresh and the next run goes through.
    KeyboardRun r("corners=20,badecho=3");
    r.ctx().options.quietMode = true;
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    EXPECT_EQ(r.run(), 1);
    // The same simulator is used again, still in the state the failed run left it in; only the
    // record is cleared. The wrong echo comes once, so it does not return in the second run.
    r.transcript.clear();
    EXPECT_EQ(r.run(), 0);
    EXPECT_EQ(r.transcript.back(), "TYP 0A 1");
    EXPECT_EQ(r.transcript[r.transcript.size() - 2], "MEM 7FF FF");
}

TEST(KeyboardInterfaceRun, FailedHandshakeInteractive) {
    KeyboardRun r("corners=never");
    r.makeInteractive();
    r.ctx().options.waitSeconds = 1;
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    // Answers count from 0 for COM1, so 4 is the entry after the four serial ports: the keyboard
    // interface.
    r.programmingUi.portAnswer = 4;
    r.run(&r.programmingUi);
    EXPECT_EQ(r.uiServices.boxes.size(), 1u);
    // A search from the end that may only match at position 0 tests how the text begins; the box
    // goes on with advice that is not checked.
    EXPECT_EQ(r.uiServices.boxes[0].text.rfind("Communication Error !!\r\r", 0), 0u);
    // Restored by the handshake and again at the end of the run.
    EXPECT_EQ(r.transcript, (Lines{"TYP 0A 1", "TYP 0A 1"}));
    EXPECT_EQ(r.programmingUi.matching("wait").size(), 2u);
}

}  // namespace
}  // namespace talvo
