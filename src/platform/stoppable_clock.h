// A clock whose waits end at once when a stop has been requested, so that a run being stopped
// comes to its end without waiting out its pauses. A long wait is slept in slices with a look
// at the stop between them; the protocols' short pauses are slept whole, exactly as on the
// clock beneath.
#pragma once

#include "platform/clock.h"
#include "platform/stop_flag.h"

namespace talvo {

class StoppableClock final : public Clock {
  public:
    // Waits longer than this are sliced.
    static constexpr std::uint32_t kSliceMs = 100;

    StoppableClock(Clock& base, const StopFlag& stop) : base_(base), stop_(stop) {}

    std::uint64_t nowMs() override { return base_.nowMs(); }
    void delayMs(std::uint32_t ms) override;

  private:
    Clock& base_;
    const StopFlag& stop_;
};

}  // namespace talvo
