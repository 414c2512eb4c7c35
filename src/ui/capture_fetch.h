// The capture part of the application's event fetch, run while RawKeyCapture is set: when the
// framework found no event, a lone Shift, Ctrl or Alt press or a lock key becomes a key press
// with its pseudo-keystroke. The fetch then sleeps on the PC keyboard service (which wakes on
// keystrokes and shift-flag changes) instead of in the framework, looking again at least every
// KeyCapture::kPollMs.
#pragma once

#include <cstdint>
#include <optional>

#include "core/context.h"
#include "editor/key_capture.h"
#include "tui/application.h"

namespace talvo {

class CaptureFetch {
  public:
    CaptureFetch(Context& ctx, tui::Application& app) : ctx_(ctx), app_(app) {}

    // Turns an empty event into a captured key press, sleeping up to `waitMs` for input first
    // when there is nothing to capture yet.
    void fetch(tui::Event& event, std::uint32_t waitMs);

  private:
    Context& ctx_;
    tui::Application& app_;
    std::optional<KeyCapture> capture_;
};

}  // namespace talvo
