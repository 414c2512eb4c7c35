#include "platform/console_input_decoder.h"

#include <algorithm>

#include "platform/key_words.h"

namespace talvo {

void ConsoleInputDecoder::mouse(const ConsoleMouseEvent& event, int left, int top,
                                std::vector<InputEvent>& out) {
    const std::uint32_t state = event.controlKeyState;
    InputEvent e;
    e.kind = InputKind::mouse;
    e.mouse.x = std::clamp(event.x - left, 0, 0x7FFF);
    e.mouse.y = std::clamp(event.y - top, 0, 0x7FFF);
    e.mouse.modifiers = static_cast<std::uint8_t>(
        ((state & kConsoleShift) ? kModShift : 0) |
        ((state & (kConsoleLeftCtrl | kConsoleRightCtrl)) ? kModCtrl : 0) |
        ((state & (kConsoleLeftAlt | kConsoleRightAlt)) ? kModAlt : 0));
    e.shiftFlags = keys_.shiftFlags();
    e.shiftFlags2 = keys_.shiftFlags2();
    const auto emit = [&](MouseAction action) {
        e.mouse.action = action;
        e.mouse.buttons = buttons_;
        out.push_back(e);
    };
    if (event.eventFlags & kConsoleMouseHWheeled) return;  // sideways: nothing
    if (event.eventFlags & kConsoleMouseWheeled) {
        const auto turn = static_cast<std::int16_t>(event.buttonState >> 16);
        if (turn != 0) emit(turn > 0 ? MouseAction::wheelUp : MouseAction::wheelDown);
        return;
    }
    const auto held = static_cast<std::uint8_t>(
        event.buttonState & (kConsoleLeftButton | kConsoleRightButton | kConsoleMiddleButton));
    // A release first, then a press, each button by itself, as a terminal reports them.
    for (const std::uint8_t button : {kMouseLeft, kMouseRight, kMouseMiddle}) {
        if ((buttons_ & button) && !(held & button)) {
            buttons_ = static_cast<std::uint8_t>(buttons_ & ~button);
            emit(MouseAction::release);
        }
    }
    bool pressed = false;
    for (const std::uint8_t button : {kMouseLeft, kMouseRight, kMouseMiddle}) {
        if (!(buttons_ & button) && (held & button)) {
            buttons_ = static_cast<std::uint8_t>(buttons_ | button);
            emit(MouseAction::press);
            pressed = true;
        }
    }
    // Moves count while a button is held and the cell changes, as a terminal's button-event
    // tracking reports them.
    const bool moved = e.mouse.x != lastX_ || e.mouse.y != lastY_;
    lastX_ = e.mouse.x;
    lastY_ = e.mouse.y;
    if ((event.eventFlags & kConsoleMouseMoved) && buttons_ && moved && !pressed)
        emit(MouseAction::move);
}

ConsoleModes programConsoleModes(ConsoleModes saved, terminal::TerminalUse use,
                                 TerminalInput input) {
    using namespace console_mode;
    ConsoleModes program;
    program.output = saved.output | kProcessedOutput | kVirtualTerminalProcessing;
    if (use == terminal::TerminalUse::fullScreen)
        program.output |= kDisableNewlineAutoReturn;
    else
        program.output &= ~kDisableNewlineAutoReturn;
    if (input == TerminalInput::keys) {
        program.input = (saved.input & ~(kLineInput | kEchoInput)) | kProcessedInput;
    } else {
        // Extended flags given, so that quick edit is off; no processed input, so that Ctrl-C
        // comes as a key; no virtual-terminal input, since the records are read.
        program.input = kWindowInput | kMouseInput | kExtendedFlags;
    }
    return program;
}

}  // namespace talvo
