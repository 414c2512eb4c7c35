// The terminal the framework draws on and reads from. The ANSI backend drives a real terminal;
// the virtual backend of the tests holds the cells and plays scripted input.
#pragma once

#include <cstdint>
#include <deque>

#include "tui/cell_buffer.h"
#include "tui/geometry.h"
#include "tui/input_event.h"
#include "tui/screen_encoder.h"

namespace talvo {
class Clock;
}

namespace talvo::tui {

class Terminal {
  public:
    virtual ~Terminal() = default;

    // The terminal's size in cells now.
    virtual Point size() = 0;
    // Shows the whole screen and the cursor; only what changed is sent.
    virtual void present(const CellBuffer& cells, const CursorState& cursor) = 0;

    // Waits at most `timeoutMs` for new input (sleeping, never spinning) and decodes what came;
    // true when it queued an event. A change of the shift flags alone also ends the wait.
    virtual bool poll(std::uint32_t timeoutMs) = 0;
    std::deque<InputEvent>& events() { return events_; }

    // The BIOS shift-flag bytes 0040h:0017h and 0040h:0018h as the input has left them.
    virtual std::uint8_t shiftFlags() = 0;
    virtual std::uint8_t shiftFlags2() = 0;
    // The kitty keyboard protocol is on: lone modifier and lock keys are reported.
    virtual bool kittyKeyboard() const { return false; }

    // Hands the terminal back to the shell (for a command interpreter) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;

    virtual Clock& clock() = 0;

  protected:
    std::deque<InputEvent> events_;
};

}  // namespace talvo::tui
