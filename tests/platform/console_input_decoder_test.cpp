/*
 * Feeds made-up console mouse and key records to a decoder and compares the input events it
 * appends with the ones expected. The decoder remembers buttons, the last cell and the shift flags
 * from record to record, so the order of the records matters. The last test needs no decoder: it
 * checks the console modes worked out from the modes found at the start, the use of the terminal
 * and the kind of input.
 */
#include "platform/console_input_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

// One record and the reports it must give, in order; an empty list means the record is swallowed.
struct MouseStep {
    ConsoleMouseEvent event;
    std::vector<MouseInput> expected;
};

TEST(ConsoleInputDecoder, MouseRecordsBecomeTheFrameworksReports) {
    constexpr std::uint32_t kL = kConsoleLeftButton, kR = kConsoleRightButton;
    // The turn of the wheel is a signed number in the high 16 bits of the button word: 0xFF88 is
    // 65416, and less 65536 that makes -120.
    constexpr std::uint32_t kWheelUp = 120u << 16, kWheelDown = 0xFF88u << 16;  // +120, -120
    // Each step builds on the buttons and the cell the step before it left. One record can change
    // two buttons: when both go up at once, the left is reported first with the right still held,
    // then the right with none.
    const MouseStep steps[] = {
        // Cells count from the window's corner (here at 0, 100 in the buffer).
        {{5, 103, kL, 0, 0}, {{5, 3, MouseAction::press, kMouseLeft, 0}}},
        {{6, 103, kL, 0, kConsoleMouseMoved}, {{6, 3, MouseAction::move, kMouseLeft, 0}}},
        {{6, 103, kL, 0, kConsoleMouseMoved}, {}},  // the same cell again
        {{6, 103, kL | kR, kConsoleShift, 0},
         {{6, 3, MouseAction::press, kMouseLeft | kMouseRight, kModShift}}},
        {{6, 103, 0, 0, 0},
         {{6, 3, MouseAction::release, kMouseRight, 0}, {6, 3, MouseAction::release, 0, 0}}},
        {{9, 104, 0, 0, kConsoleMouseMoved}, {}},  // moves without a button: none
        {{9, 104, kWheelUp, kConsoleLeftCtrl, kConsoleMouseWheeled},
         {{9, 4, MouseAction::wheelUp, 0, kModCtrl}}},
        {{9, 104, kWheelDown, kConsoleLeftAlt, kConsoleMouseWheeled},
         {{9, 4, MouseAction::wheelDown, 0, kModAlt}}},
        {{9, 104, kWheelUp, 0, kConsoleMouseHWheeled}, {}},
        {{0, 99, kL, 0, 0}, {{0, 0, MouseAction::press, kMouseLeft, 0}}},  // above the window
    };
    ConsoleInputDecoder decoder;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        std::vector<InputEvent> out;
        // The window's corner is column 0, row 100, so buffer row 103 becomes row 3, and row 99 is
        // held at 0 instead of going negative.
        decoder.mouse(steps[i].event, 0, 100, out);
        // A wrong count stops the test here, before the loop below could read past the end of the
        // expected reports.
        ASSERT_EQ(out.size(), steps[i].expected.size()) << "step " << i;
        for (std::size_t j = 0; j < out.size(); ++j) {
            const MouseInput& got = out[j].mouse;
            const MouseInput& want = steps[i].expected[j];
            EXPECT_EQ(out[j].kind, InputKind::mouse);
            EXPECT_EQ(got.x, want.x) << "step " << i;
            EXPECT_EQ(got.y, want.y) << "step " << i;
            EXPECT_EQ(got.action, want.action) << "step " << i;
            EXPECT_EQ(got.buttons, want.buttons) << "step " << i;
            EXPECT_EQ(got.modifiers, want.modifiers) << "step " << i;
        }
    }
}

TEST(ConsoleInputDecoder, MouseReportsCarryTheShiftFlagsTheKeysLeft) {
    ConsoleInputDecoder decoder;
    std::vector<InputEvent> out;
    // Scan code 0x2A makes this the left Shift; the state bit is the same for both. The press
    // gives an event of its own, so the mouse report is the second.
    decoder.key({true, 1, vk::kShift, 0x2A, 0, kConsoleShift}, out);
    decoder.mouse({1, 1, kConsoleLeftButton, kConsoleShift, 0}, 0, 0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].shiftFlags, kShiftLeft);
}

TEST(ConsoleInputDecoder, ProgramModesKeepTheScreenAndTakeEveryKey) {
    using namespace console_mode;
    using terminal::TerminalUse;
    // A console as cmd.exe leaves it: line input, echo, processed input, quick edit.
    const ConsoleModes cmd{
        kProcessedInput | kLineInput | kEchoInput | kInsertMode | kQuickEditMode | kExtendedFlags,
        kProcessedOutput | kWrapAtEolOutput};
    const struct {
        const char* what;
        TerminalUse use;
        TerminalInput input;
        ConsoleModes expected;
    } cases[] = {
        {"the interactive program",
         TerminalUse::fullScreen,
         TerminalInput::raw,
         {kWindowInput | kMouseInput | kExtendedFlags, kProcessedOutput | kWrapAtEolOutput |
                                                           kVirtualTerminalProcessing |
                                                           kDisableNewlineAutoReturn}},
        {"keys alone, lines written",
         TerminalUse::keyboardOnly,
         TerminalInput::raw,
         {kWindowInput | kMouseInput | kExtendedFlags,
          kProcessedOutput | kWrapAtEolOutput | kVirtualTerminalProcessing}},
        {"a batch run's keys",
         TerminalUse::keyboardOnly,
         TerminalInput::keys,
         {kProcessedInput | kInsertMode | kQuickEditMode | kExtendedFlags,
          kProcessedOutput | kWrapAtEolOutput | kVirtualTerminalProcessing}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programConsoleModes(cmd, c.use, c.input), c.expected) << c.what;
    // A console with line feeds kept apart from returns gets them back for lines.
    const ConsoleModes apart{0, kProcessedOutput | kDisableNewlineAutoReturn};
    // The bit that keeps line feeds apart has to go, while wrapping at the line's end, which was
    // not set before, is not added.
    EXPECT_EQ(programConsoleModes(apart, TerminalUse::keyboardOnly, TerminalInput::keys).output,
              kProcessedOutput | kVirtualTerminalProcessing);
}

}  // namespace
}  // namespace talvo
