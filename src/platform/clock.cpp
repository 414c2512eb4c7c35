/*
 * Keeps scheduled actions in a map ordered by time, then by a running number, and runs them as
 * virtual time moves past them.
 */
#include "platform/clock.h"

namespace talvo {

void VirtualClock::schedule(std::uint64_t atMs, std::function<void()> action) {
    events_.emplace(std::make_pair(atMs < now_ ? now_ : atMs, sequence_++), std::move(action));
}

void VirtualClock::advanceTo(std::uint64_t t) {
    while (!events_.empty() && events_.begin()->first.first <= t) {
        // Taken out before it runs, so the action may schedule further events, which this loop
        // also runs if due by `t`.
        auto node = events_.extract(events_.begin());
        now_ = node.key().first;
        node.mapped()();
    }
    if (t > now_) now_ = t;
}

bool VirtualClock::nextEventTime(std::uint64_t& t) const {
    if (events_.empty()) return false;
    t = events_.begin()->first.first;
    return true;
}

}  // namespace talvo
