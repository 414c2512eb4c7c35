// The terminal the framework draws on and reads from. The ANSI backend drives a real terminal;
// the virtual backend of the tests holds the cells and plays scripted input. Both wait for
// input in one loop (`poll`), which decodes what came and knows when a wait ends; each backend
// gives only its own sleep.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/input_decoder.h"
#include "tui/cell_buffer.h"
#include "tui/geometry.h"
#include "tui/input_event.h"
#include "tui/screen_encoder.h"

namespace talvo::tui {

// A wait for input with no time limit.
using talvo::kWaitForever;

class Terminal {
  public:
    // `escapeTimeoutMs`: how long an Esc (or an unfinished sequence) waits for the rest.
    explicit Terminal(std::uint32_t escapeTimeoutMs = 50) : decoder_(escapeTimeoutMs) {}
    virtual ~Terminal() = default;

    // The terminal's size in cells now.
    virtual Point size() = 0;
    // Shows the whole screen and the cursor; only what changed is sent.
    virtual void present(const CellBuffer& cells, const CursorState& cursor) = 0;

    // Waits at most `timeoutMs` (kWaitForever: no limit) for new input, sleeping, never
    // spinning, and decodes what came; true when it queued an event. A change of the shift flags
    // alone, a resize and the terminal's answer to a query also end the wait. Before it sleeps
    // it calls the wait hook, so that whoever waits for input shows what was drawn first.
    bool poll(std::uint32_t timeoutMs);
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
    std::uint8_t shiftFlags() const { return decoder_.shiftFlags(); }
    std::uint8_t shiftFlags2() const { return decoder_.shiftFlags2(); }
    // Lone modifier and lock keys are reported: the kitty keyboard protocol is on, or the
    // terminal is a console that reports every key (TerminalDevice::reportsEvents).
    bool reportsModifierKeys() const { return decoder_.kittyMode() || reportsKeyEvents_; }
    // Puts text (CP437, lines ended by '\n') on the system clipboard, where the terminal takes
    // such a copy; elsewhere nothing happens. The clipboard is never read.
    virtual void copyToClipboard(std::string_view /*text*/) {}

    // Hands the terminal back to the shell (for a command interpreter) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;

    virtual Clock& clock() = 0;

  protected:
    // How the backend's sleep ended.
    enum class Woken {
        lookAgain,  // input came, or news, or the time is up: the loop looks at what it has
        endWait,    // the wait ends now, whatever came
    };
    // The backend's part of a wait: sleeps at most `waitMs` (kWaitForever: no limit, 0: not at
    // all) and feeds what came to the decoder, or queues it as events.
    virtual Woken waitForInput(std::uint32_t waitMs) = 0;
    // Takes in what signals brought; true when the size changed, which ends a wait at once.
    virtual bool takeNews() { return false; }
    // Whether the terminal takes input now (a real one only once it is started).
    virtual bool takesInput() const { return true; }
    // One event the decoder made: queued, unless the backend acts on it itself; true when it
    // was the terminal's answer to a query, which ends a wait too.
    virtual bool takeEvent(const InputEvent& e) {
        events_.push_back(e);
        return false;
    }
    // Every event the decoder has made, through takeEvent; true when one was an answer.
    bool takeDecoded();
    void beforeWait() {
        if (waitHook_) waitHook_();
    }
    InputDecoder decoder_;
    std::deque<InputEvent> events_;
    bool reportsKeyEvents_ = false;  // the backend's input comes as events, not bytes

  private:
    const void* waitHookOwner_ = nullptr;
    std::function<void()> waitHook_;
};

}  // namespace talvo::tui
