#include "ui/capture_fetch.h"

#include <algorithm>

#include "platform/clock.h"

namespace talvo {

void CaptureFetch::fetch(tui::Event& event, std::uint32_t waitMs) {
    if (event.what != tui::evNothing) return;  // a key press or any other event passes
    PcKeyboard* keyboard = ctx_.platform.keyboard;
    if (!keyboard) return;
    if (!capture_ || &capture_->keyboard() != keyboard) capture_.emplace(*keyboard);
    Clock& clock = ctx_.clock();
    const std::uint64_t end = clock.nowMs() + waitMs;
    std::optional<std::uint16_t> code;
    while (!(code = capture_->captureModifierKey())) {
        const std::uint64_t now = clock.nowMs();
        if (now >= end) return;
        // Short sleeps, so that a keyboard that can only be looked at (not waited on) is
        // still watched closely enough to see a quick press.
        const auto wait =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(KeyCapture::kPollMs, end - now));
        if (keyboard->waitForKey(wait)) return;         // a keystroke: the framework's next fetch
        if (!app_.terminal().events().empty()) return;  // mouse input for the framework
    }
    event = tui::Event::key(*code, keyboard->shiftFlags());
    // A keystroke typed while a modifier was held (Alt-F3) still meets the status line's keys.
    if (app_.statusLine()) app_.statusLine()->handleEvent(event);
}

}  // namespace talvo
