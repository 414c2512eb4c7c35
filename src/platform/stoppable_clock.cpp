/*
 * Looks at the stop before each slice: 250 ms is slept as 100, 100 and 50.
 */
#include "platform/stoppable_clock.h"

namespace talvo {

void StoppableClock::delayMs(std::uint32_t ms) {
    while (ms > 0 && !stop_.requested()) {
        const std::uint32_t slice = ms > kSliceMs ? kSliceMs : ms;
        base_.delayMs(slice);
        ms -= slice;
    }
}

}  // namespace talvo
