// The Windows console's input records (the fields of an INPUT_RECORD, as ReadConsoleInputW
// gives them) to the program's input events: key events through the console's key decoder
// (platform/console_key_decoder.h), mouse events as the framework takes them (a press and a
// release per button that changes, moves while a button is held, the wheel), the window's
// new size as a resize. Pure, with the console's mode bits, so that it is built and tested on
// every system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console_key_decoder.h"
#include "platform/input_event.h"
#include "platform/terminal_device.h"

namespace talvo {

// The button bits of a console mouse event (dwButtonState): the same as the framework's.
inline constexpr std::uint32_t kConsoleLeftButton = 0x0001;
inline constexpr std::uint32_t kConsoleRightButton = 0x0002;
inline constexpr std::uint32_t kConsoleMiddleButton = 0x0004;
// Its kinds (dwEventFlags); 0 is a press or release, and so is a double click's second press.
inline constexpr std::uint32_t kConsoleMouseMoved = 0x0001;
inline constexpr std::uint32_t kConsoleMouseWheeled = 0x0004;
inline constexpr std::uint32_t kConsoleMouseHWheeled = 0x0008;

// One mouse event of the console.
struct ConsoleMouseEvent {
    int x = 0;  // the cell in the screen buffer
    int y = 0;
    std::uint32_t buttonState = 0;  // the buttons held; for the wheel the high word is its turn
    std::uint32_t controlKeyState = 0;
    std::uint32_t eventFlags = 0;
};

class ConsoleInputDecoder {
  public:
    void key(const ConsoleKeyEvent& event, std::vector<InputEvent>& out) {
        keys_.decode(event, out);
    }
    // `left` and `top`: where the console's window begins in its buffer, so that the cells
    // count from the window's corner.
    void mouse(const ConsoleMouseEvent& event, int left, int top, std::vector<InputEvent>& out);

    std::uint8_t shiftFlags() const { return keys_.shiftFlags(); }
    std::uint8_t shiftFlags2() const { return keys_.shiftFlags2(); }

  private:
    ConsoleKeyDecoder keys_;
    std::uint8_t buttons_ = 0;  // the framework's button bits held
    int lastX_ = -1, lastY_ = -1;
};

// The bits of the console's input and output modes (GetConsoleMode) that the program sets.
namespace console_mode {
inline constexpr std::uint32_t kProcessedInput = 0x0001;
inline constexpr std::uint32_t kLineInput = 0x0002;
inline constexpr std::uint32_t kEchoInput = 0x0004;
inline constexpr std::uint32_t kWindowInput = 0x0008;
inline constexpr std::uint32_t kMouseInput = 0x0010;
inline constexpr std::uint32_t kInsertMode = 0x0020;
inline constexpr std::uint32_t kQuickEditMode = 0x0040;
inline constexpr std::uint32_t kExtendedFlags = 0x0080;
inline constexpr std::uint32_t kVirtualTerminalInput = 0x0200;
inline constexpr std::uint32_t kProcessedOutput = 0x0001;
inline constexpr std::uint32_t kWrapAtEolOutput = 0x0002;
inline constexpr std::uint32_t kVirtualTerminalProcessing = 0x0004;
inline constexpr std::uint32_t kDisableNewlineAutoReturn = 0x0008;
}  // namespace console_mode

struct ConsoleModes {
    std::uint32_t input = 0;
    std::uint32_t output = 0;
    friend bool operator==(const ConsoleModes&, const ConsoleModes&) = default;
};

// The modes the program gives a console that had `saved`. Output always takes the
// virtual-terminal sequences; for the whole screen a line feed moves down only, as on a
// terminal in raw mode. Raw input reports every key (Ctrl-C a key too), the window's size and
// the mouse, and no selection with the mouse (quick edit) holds the program's output up; keys
// input only stops line editing and echo.
ConsoleModes programConsoleModes(ConsoleModes saved, terminal::TerminalUse use,
                                 TerminalInput input);

}  // namespace talvo
