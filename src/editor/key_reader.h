// The program's one reader of the keyboard for key capture. The key definition editor reads its
// keys from it one captured key at a time (lone modifiers, lock keys and the keypad question
// included), named as a token for the editor's mode. While a RawKeyCapture is held, the
// application's event fetch leaves the keyboard's input to it too, so that lone modifier and
// lock keys become key presses, and help is not acted on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/captured_key.h"
#include "editor/definition_editing.h"
#include "platform/clock.h"
#include "tui/event.h"

namespace talvo {

class KeyReader {
  public:
    virtual ~KeyReader() = default;

    // Waits for one key or one lone special press and names it for `mode`.
    virtual CapturedKey read(EditorMode mode) = 0;
    // A key a dialog handed over as the loop's first key, taken as read() takes a key (F12
    // standing in for Scroll Lock included) and named for `mode`.
    virtual CapturedKey handedOver(std::uint16_t code, EditorMode mode) = 0;
    // The Scroll Lock state now; a change switches the editor's mode.
    virtual bool scrollLock() = 0;
    // The mode indicator's second line: what switches the mode (19 characters).
    virtual std::string_view modeHint() const { return "(Scrl toggles Mode)"; }
    // Tokens this keyboard cannot deliver, offered after the Special menu's own items.
    virtual std::vector<std::string> extraSpecialTokens() const { return {}; }

    // The event fetch's part while keys are captured: the keystroke that waits, or a lone
    // modifier press (after its release, or the keystroke typed while it is held), or a lock
    // key gone down since the last call, as a key press; false when there is none.
    virtual bool captureKeyEvent(tui::Event& /*event*/) { return false; }
    // How long the event fetch may sleep on the terminal while keys are captured before it
    // looks again: kWaitForever where every change of the shift flags wakes it by itself.
    virtual std::uint32_t captureLookMs() { return kWaitForever; }

    // A RawKeyCapture is held.
    bool rawKeyCapture() const { return captures_ > 0; }

  private:
    friend class RawKeyCapture;
    int captures_ = 0;
};

// Raw key capture for as long as it lives: the key definition editor holds one while its loop
// runs, the test window while it is open. Holders may overlap.
class RawKeyCapture {
  public:
    explicit RawKeyCapture(KeyReader& reader) : reader_(reader) { ++reader_.captures_; }
    ~RawKeyCapture() { --reader_.captures_; }
    RawKeyCapture(const RawKeyCapture&) = delete;
    RawKeyCapture& operator=(const RawKeyCapture&) = delete;

  private:
    KeyReader& reader_;
};

}  // namespace talvo
