// A request to stop, asked for by any thread or by a signal handler, seen by every thread that
// looks at it or sleeps on it: the waits of a run that is being stopped end at once. Each system
// sleeps on it in its own way (posix_stop_flag.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/wake_up.h"

namespace talvo {

class StopFlag {
  public:
    StopFlag();
    ~StopFlag();
    StopFlag(const StopFlag&) = delete;
    StopFlag& operator=(const StopFlag&) = delete;

    // Asks for the stop; `signal` is the signal that asked (0: none). Async-signal-safe; only
    // the first request's signal is kept.
    void request(int signal = 0) noexcept;
    bool requested() const noexcept { return requested_.load(std::memory_order_acquire); }
    // The signal of the request, 0 when none asked (or no stop was requested).
    int signal() const noexcept { return signal_.load(std::memory_order_acquire); }

    // Sleeps up to `ms` (kWaitForever: without limit), ending as soon as a stop is requested;
    // true when one was.
    bool waitMs(std::uint32_t ms) const;
    // What a wait on other input (a serial line's receive) watches beside it, so that the wait
    // ends with the stop too; nullptr where the system could give none.
    const WakeUp* wakeUp() const;

  private:
    // What the system sleeps on and the request wakes.
    struct Waker;

    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    std::unique_ptr<Waker> waker_;
};

}  // namespace talvo
