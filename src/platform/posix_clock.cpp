#include "platform/clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>

namespace talvo {
namespace {

std::int64_t monotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleepUntilNs(std::int64_t ns) {
    const timespec until{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

std::uint64_t RealClock::nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

RealClock::RealClock() {
    // The protocols' pauses are a millisecond or ten: the kernel's default timer slack (50 us)
    // would add to every one of them.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

RealClock::~RealClock() = default;  // clock_nanosleep needs no timer of its own

void RealClock::delayMs(std::uint32_t ms) {
    if (ms == 0) return;
    SleepAim& aim = aims_[std::min<std::size_t>(std::bit_width(ms) - 1, aims_.size() - 1)];
    // To a deadline taken now: a signal in between does not stretch or shorten the pause.
    aim.pause(monotonicNs() + static_cast<std::int64_t>(ms) * 1'000'000, monotonicNs, sleepUntilNs);
}

}  // namespace talvo
