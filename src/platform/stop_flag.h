// A request to stop, asked for by any thread or by a signal handler, seen by every thread that
// looks at it or sleeps on it: the waits of a run that is being stopped end at once.
#pragma once

#include <atomic>
#include <cstdint>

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
    // A descriptor that turns readable once a stop is requested, for waits on other descriptors
    // (a serial line's receive) that must end with the stop too; -1 where there is none.
    int waitDescriptor() const { return readFd_; }

  private:
    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    int readFd_ = -1;
    int writeFd_ = -1;
};

}  // namespace talvo
