#include "ui/capture_fetch.h"

namespace talvo {

void CaptureFetch::fetch(tui::Event& event, std::uint32_t waitMs) {
    if (event.what != tui::evNothing) return;  // a key press or any other event passes
    PcKeyboard* keyboard = ctx_.platform.keyboard;
    if (!keyboard) return;
    if (!capture_ || &capture_->keyboard() != keyboard) capture_.emplace(*keyboard);
    std::optional<std::uint16_t> code = capture_->captureModifierKey();
    if (!code) {
        // A keystroke (or mouse input) is left for the framework's next fetch.
        if (keyboard->waitForKey(waitMs)) return;
        code = capture_->captureModifierKey();
        if (!code) return;
    }
    event = tui::Event::key(*code, keyboard->shiftFlags());
    // A keystroke typed while a modifier was held (Alt-F3) still meets the status line's keys.
    if (app_.statusLine()) app_.statusLine()->handleEvent(event);
}

}  // namespace talvo
