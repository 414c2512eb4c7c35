#include <windows.h>

#include "platform/clock.h"
#include "platform/stop_flag.h"
#include "platform/windows_wake_up.h"

namespace talvo {

// A manual-reset event: the request sets it and nothing resets it, so it wakes every later wait
// at once.
struct StopFlag::Waker {
    explicit Waker(HANDLE e) : event(e), wake(e) {}
    HANDLE event;
    WindowsWakeUp wake;
};

StopFlag::StopFlag()
    : waker_(std::make_unique<Waker>(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

StopFlag::~StopFlag() {
    if (waker_->event) ::CloseHandle(waker_->event);
}

void StopFlag::request(int signal) noexcept {
    int none = 0;
    if (signal != 0) signal_.compare_exchange_strong(none, signal, std::memory_order_acq_rel);
    if (requested_.exchange(true, std::memory_order_acq_rel)) return;
    if (waker_->event) ::SetEvent(waker_->event);
}

bool StopFlag::waitMs(std::uint32_t ms) const {
    if (requested()) return true;
    if (!waker_->event) {
        // No event to sleep on (out of handles): sleep in slices and look between.
        for (std::uint32_t left = ms; left > 0 && !requested();) {
            const std::uint32_t slice = left < 50 ? left : 50;
            ::Sleep(slice);
            if (ms != kWaitForever) left -= slice;
        }
        return requested();
    }
    ::WaitForSingleObject(waker_->event, ms == kWaitForever ? INFINITE : ms);
    return requested();
}

const WakeUp* StopFlag::wakeUp() const {
    return waker_->event ? &waker_->wake : nullptr;
}

}  // namespace talvo
