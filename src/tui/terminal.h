// The terminal the framework draws on and reads from. The ANSI backend drives a real terminal;
// the virtual backend of the tests holds the cells and plays scripted input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "tui/cell_buffer.h"
#include "tui/geometry.h"
#include "tui/input_event.h"
#include "tui/screen_encoder.h"

namespace talvo::tui {

// A wait for input with no time limit.
using talvo::kWaitForever;

class Terminal {
  public:
    virtual ~Terminal() = default;

    // The terminal's size in cells now.
    virtual Point size() = 0;
    // Shows the whole screen and the cursor; only what changed is sent.
    virtual void present(const CellBuffer& cells, const CursorState& cursor) = 0;

    // Waits at most `timeoutMs` (kWaitForever: no limit) for new input, sleeping, never
    // spinning, and decodes what came; true when it queued an event. A change of the shift flags
    // alone, a resize and a request to redraw also end the wait. Before it sleeps it calls the
    // wait hook, so that whoever waits for input shows what was drawn first.
    virtual bool poll(std::uint32_t timeoutMs) = 0;
    std::deque<InputEvent>& events() { return events_; }
    // The hook belongs to `owner` (the application on this terminal) until another owner sets
    // its own; clearing takes it away only from its owner.
    void setWaitHook(const void* owner, std::function<void()> hook) {
        waitHookOwner_ = owner;
        waitHook_ = std::move(hook);
    }
    void clearWaitHook(const void* owner) {
        if (waitHookOwner_ == owner) setWaitHook(nullptr, nullptr);
    }

    // The BIOS shift-flag bytes 0040h:0017h and 0040h:0018h as the input has left them.
    virtual std::uint8_t shiftFlags() = 0;
    virtual std::uint8_t shiftFlags2() = 0;
    // The kitty keyboard protocol is on: lone modifier and lock keys are reported.
    virtual bool kittyKeyboard() const { return false; }
    // Puts text (CP437, lines ended by '\n') on the system clipboard, where the terminal takes
    // such a copy; elsewhere nothing happens. The clipboard is never read.
    virtual void copyToClipboard(std::string_view /*text*/) {}

    // Hands the terminal back to the shell (for a command interpreter) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;

    virtual Clock& clock() = 0;

  protected:
    void beforeWait() {
        if (waitHook_) waitHook_();
    }
    std::deque<InputEvent> events_;

  private:
    const void* waitHookOwner_ = nullptr;
    std::function<void()> waitHook_;
};

}  // namespace talvo::tui
