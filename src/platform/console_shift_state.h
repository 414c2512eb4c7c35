// The shift state of the Linux virtual console: the held modifier keys from TIOCLINUX
// subcode 6 and the Scroll Lock, Num Lock and Caps Lock states from KDGKBLED (KDGETLED where
// that fails). The console reports no lone lock-key press, so a change of a lock state shows
// as that key held for a moment.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/shift_state.h"

namespace talvo {

// What the console's ioctls answer.
struct ConsoleKeyboard {
    std::uint8_t shiftState = 0;  // TIOCLINUX 6: bit KG_SHIFT, KG_CTRL, KG_ALT, ... set while held
    std::uint8_t locks = 0;       // KDGKBLED: K_SCROLLLOCK, K_NUMLOCK, K_CAPSLOCK
};

// The flag bytes for a console state. The console's default keymaps call both Shift keys
// Shift and both Ctrl keys Control, so those count as the left keys unless the keymap uses
// ShiftR or CtrlR; the right Alt key is AltGr.
ShiftState consoleShiftState(const ConsoleKeyboard& console);

class ConsoleShiftState final : public ShiftStateSource {
  public:
    using Query = std::function<std::optional<ConsoleKeyboard>()>;
    ConsoleShiftState(Query query, Clock& clock) : query_(std::move(query)), clock_(clock) {}
    ShiftState read() override;

  private:
    Query query_;
    Clock& clock_;
    std::optional<std::uint8_t> previousLocks_;
    std::uint64_t numShownUntil_ = 0;
    std::uint64_t scrollShownUntil_ = 0;
    ShiftState last_;
};

// The console's answers for terminal `fd`; nullopt when it is no Linux virtual console.
std::optional<ConsoleKeyboard> queryConsoleKeyboard(int fd);
// The shift state of terminal `fd`; nullptr when it is no Linux virtual console.
std::unique_ptr<ShiftStateSource> makeConsoleShiftState(int fd, Clock& clock);

}  // namespace talvo
