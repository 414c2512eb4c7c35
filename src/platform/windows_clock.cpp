// The real clock on Windows: pauses sleep on a high-resolution waitable timer (Windows 10 1803
// and later), each aimed at its deadline as on Linux (sleep_aim.h); where the system has no
// such timer, on a plain one with the system's timer resolution raised to 1 ms for the run.
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <algorithm>
#include <bit>

#include "platform/clock.h"

namespace talvo {
namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which the MinGW headers do not name yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;

std::int64_t monotonicNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER c{};
    ::QueryPerformanceCounter(&c);
    const std::int64_t ticks = c.QuadPart;
    return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

// What RealClock::timer_ points to.
struct PauseTimer {
    HANDLE handle = nullptr;
    bool raisedResolution = false;  // timeBeginPeriod(1) was called for the plain timer
};

}  // namespace

RealClock::RealClock() {
    auto* timer = new PauseTimer;
    timer->handle =
        ::CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (!timer->handle) {
        timer->raisedResolution = ::timeBeginPeriod(1) == TIMERR_NOERROR;
        timer->handle = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    timer_ = timer;
}

RealClock::~RealClock() {
    auto* timer = static_cast<PauseTimer*>(timer_);
    if (timer->handle) ::CloseHandle(timer->handle);
    if (timer->raisedResolution) ::timeEndPeriod(1);
    delete timer;
}

std::uint64_t RealClock::nowMs() {
    return static_cast<std::uint64_t>(monotonicNs() / 1'000'000);
}

void RealClock::delayMs(std::uint32_t ms) {
    if (ms == 0) return;
    const HANDLE timer = static_cast<PauseTimer*>(timer_)->handle;
    const auto sleepUntilNs = [timer](std::int64_t until) {
        for (std::int64_t left = until - monotonicNs(); left > 0; left = until - monotonicNs()) {
            // A relative due time, in 100 ns units, rounded up.
            LARGE_INTEGER due{};
            due.QuadPart = -((left + 99) / 100);
            if (!timer || !::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
                ::Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
                continue;
            }
            ::WaitForSingleObject(timer, INFINITE);
        }
    };
    SleepAim& aim = aims_[std::min<std::size_t>(std::bit_width(ms) - 1, aims_.size() - 1)];
    aim.pause(monotonicNs() + static_cast<std::int64_t>(ms) * 1'000'000, monotonicNs, sleepUntilNs);
}

}  // namespace talvo
