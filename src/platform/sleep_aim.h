// Aiming a pause at its deadline. A sleeper wakes some tens of microseconds after the time it
// asked for (the timer, an idle processor waking up, the scheduler), so a pause that sleeps to
// its deadline ends that much late, and a run of millisecond pauses adds it up. The aim asks to
// be woken earlier by a lateness that four wake-ups in five exceed: the first pause sleeps to its
// deadline and takes its lateness as the aim, and every later one moves it a step. Most pauses
// then end a little after their deadline, and the one in five that wakes before it sleeps again
// for the rest (fewer second wake-ups would end the pauses later, more would cost processor
// time), so that no pause ever ends before its deadline.
#pragma once

#include <algorithm>
#include <cstdint>

namespace talvo {

class SleepAim {
  public:
    // The lead never exceeds this (a fifth of the shortest pause, 1 ms), however late a busy
    // machine wakes.
    static constexpr std::int64_t kMaxLeadNs = 200'000;
    // A wake-up after the deadline raises the lead by this, one before it lowers it by four
    // times as much: the lead settles where one wake-up in five comes before the deadline.
    static constexpr std::int64_t kStepNs = 1'000;

    // Pauses until `deadlineNs`. `now()` reads the time that `sleepUntil(t)` sleeps to;
    // `sleepUntil` returns at t or later.
    template <class Now, class SleepUntil>
    void pause(std::int64_t deadlineNs, Now now, SleepUntil sleepUntil) {
        sleepUntil(deadlineNs - leadNs_);
        const std::int64_t woke = now();
        if (!aimed_) {
            aimed_ = true;
            leadNs_ = std::clamp<std::int64_t>(woke - deadlineNs, 0, kMaxLeadNs);
            return;  // slept to the deadline itself
        }
        const bool early = woke < deadlineNs;
        leadNs_ = early ? std::max<std::int64_t>(leadNs_ - 4 * kStepNs, 0)
                        : std::min(leadNs_ + kStepNs, kMaxLeadNs);
        if (early) sleepUntil(deadlineNs);
    }

  private:
    std::int64_t leadNs_ = 0;
    bool aimed_ = false;
};

}  // namespace talvo
