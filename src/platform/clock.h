// Time for every wait of the protocols and screens. The real clock sleeps; the virtual clock of
// the tests moves only when someone waits, firing scheduled events on the way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/sleep_aim.h"

namespace talvo {

// A wait with no time limit.
inline constexpr std::uint32_t kWaitForever = UINT32_MAX;

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t nowMs() = 0;
    // Waits `ms` milliseconds without spinning.
    virtual void delayMs(std::uint32_t ms) = 0;
};

// Sleeps precisely: no timer slack, to absolute deadlines, each pause aimed so that it ends as
// close after its deadline as the system's wake-ups allow. A longer sleep wakes later (the
// processor has gone into a deeper idle state), so pauses are aimed by their length: 1 ms, 2 to
// 3 ms, 4 to 7 ms, 8 to 15 ms, longer.
class RealClock final : public Clock {
  public:
    RealClock();
    ~RealClock() override;
    RealClock(const RealClock&) = delete;
    RealClock& operator=(const RealClock&) = delete;
    std::uint64_t nowMs() override;
    void delayMs(std::uint32_t ms) override;

  private:
    std::array<SleepAim, 5> aims_;
    // The system's timer that pauses sleep on, where it has one.
    [[maybe_unused]] void* timer_ = nullptr;
};

// Test clock. `schedule` registers an action for a virtual time; a wait that reaches that time
// runs it (in time order, then in order of scheduling) with the clock set to the event's time.
class VirtualClock final : public Clock {
  public:
    std::uint64_t nowMs() override { return now_; }
    void delayMs(std::uint32_t ms) override { advanceTo(now_ + ms); }

    void schedule(std::uint64_t atMs, std::function<void()> action);
    void scheduleIn(std::uint64_t inMs, std::function<void()> action) {
        schedule(now_ + inMs, std::move(action));
    }
    // Moves time forward to `t`, running every event due on the way.
    void advanceTo(std::uint64_t t);
    // Time of the next scheduled event, if any.
    bool nextEventTime(std::uint64_t& t) const;

  private:
    std::uint64_t now_ = 0;
    std::uint64_t sequence_ = 0;
    std::multimap<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> events_;
};

}  // namespace talvo
