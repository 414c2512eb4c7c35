// Key capture straight from the PC keyboard service: keystrokes, and the presses the BIOS gives
// no keystroke for (lone Shift, Ctrl and Alt, left and right told apart; Num Lock; Scroll Lock)
// as shift pseudo-keystrokes FFxxh. Every wait sleeps on the keyboard with no time-out: the
// keyboard service wakes it on a keystroke or a change of the shift flags (and looks at a source
// that cannot signal them as often as it must), so a wait with nothing pressed costs nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/captured_key.h"
#include "editor/keypad_question.h"
#include "keys/keystroke_names.h"
#include "platform/pc_keyboard.h"

namespace talvo {

class KeyCapture {
  public:
    explicit KeyCapture(PcKeyboard& keyboard) : keyboard_(keyboard) {}
    PcKeyboard& keyboard() const { return keyboard_; }

    // The editor's read: waits for one keystroke or one lone special press and names it for
    // `mode` (asking the keypad question in Key Entry and Special mode).
    CapturedKey readEditorKey(EditorMode mode, const KeypadQuestion& ask = askKeypadBehaviour);
    // A keystroke read elsewhere (the key event that starts a dialog field's loop), taken and
    // named as readEditorKey takes and names the keys it reads.
    CapturedKey takeEditorKey(std::uint16_t word, EditorMode mode,
                              const KeypadQuestion& ask = askKeypadBehaviour);
    // The waiting part of readEditorKey: a keystroke word, FF00h + the modifiers of a lone
    // modifier press (40h left Ctrl, 80h left Alt), or FF10h / FF20h when Scroll Lock / Num Lock
    // goes down. Where the keyboard cannot see Scroll Lock, F12 comes as FF10h and toggles
    // scrollLockState().
    std::uint16_t readEditorCode();
    // The Scroll Lock state the editor's mode switch follows.
    bool scrollLockState();

    // The event fetch's capture: a waiting keystroke; a lone modifier press (after its release,
    // or the keystroke typed while it is held); or a lock key that went down since the last
    // call (once per press). nullopt when none of these. A modifier held with a keystroke is no
    // press of its own: nothing comes of it until every modifier has been let go.
    std::optional<std::uint16_t> captureModifierKey();

  private:
    std::uint16_t takeKey();
    // A keystroke word as the editor takes it: F12 as the Scroll Lock key where the keyboard
    // cannot see that key, toggling the state the mode switch follows.
    std::uint16_t translate(std::uint16_t word);

    PcKeyboard& keyboard_;
    std::uint8_t locksReported_ = 0;  // lock keys held whose press was reported
    bool modifiersUsed_ = false;      // a keystroke came while the modifiers held now were down
    bool substituteScrollLock_ = false;
};

}  // namespace talvo
