// A wake-up on Windows: an event object that is signalled when there is news.
#pragma once

#include <windows.h>

#include "platform/wake_up.h"

namespace talvo {

class WindowsWakeUp final : public WakeUp {
  public:
    explicit WindowsWakeUp(HANDLE event) : event_(event) {}
    HANDLE event() const { return event_; }

  private:
    HANDLE event_;
};

// The event of a wake-up; nullptr for none, or for one that is not Windows'.
inline HANDLE wakeUpEvent(const WakeUp* wake) {
    const auto* windows = dynamic_cast<const WindowsWakeUp*>(wake);
    return windows ? windows->event() : nullptr;
}

}  // namespace talvo
