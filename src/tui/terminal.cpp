#include "tui/terminal.h"

#include <algorithm>

namespace talvo::tui {
namespace {

// How long one sleep of a wait may last: until the wait's end, and no longer than the rest of
// an unfinished sequence may take (which is waited for also by a look that would not wait at
// all, so that such a look does not come back at once, again and again, until then).
std::uint32_t sleepTime(std::uint32_t timeoutMs, std::uint64_t end, std::uint64_t now,
                        std::optional<std::uint64_t> deadline) {
    const bool forever = timeoutMs == kWaitForever;
    std::uint32_t wait = kWaitForever;
    if (!forever) wait = static_cast<std::uint32_t>(end > now ? end - now : 0);
    if (!deadline) return wait;
    const auto untilDeadline = static_cast<std::uint32_t>(*deadline > now ? *deadline - now : 0);
    return (forever || timeoutMs == 0) ? untilDeadline : std::min(wait, untilDeadline);
}

}  // namespace

bool Terminal::takeDecoded() {
    bool answers = false;
    InputEvent e;
    while (decoder_.next(e))
        answers = takeEvent(e) || answers;
    return answers;
}

bool Terminal::poll(std::uint32_t timeoutMs) {
    if (!takesInput()) return !events_.empty();
    Clock& c = clock();
    const std::uint64_t end = c.nowMs() + (timeoutMs == kWaitForever ? 0 : timeoutMs);
    const std::size_t before = events_.size();
    const std::uint8_t flagsBefore = decoder_.shiftFlags();
    const std::uint8_t flags2Before = decoder_.shiftFlags2();
    for (;;) {
        // A new size ends the wait: the caller lays the screen out anew.
        if (takeNews()) return events_.size() > before;
        decoder_.expire(c.nowMs());
        const bool answers = takeDecoded();
        if (events_.size() > before) return true;
        if (answers) return false;  // the terminal answered a query: whoever waits for it looks
        if (decoder_.shiftFlags() != flagsBefore || decoder_.shiftFlags2() != flags2Before)
            return false;
        const std::uint64_t now = c.nowMs();
        if (timeoutMs != kWaitForever && timeoutMs != 0 && now >= end) return false;
        const std::uint32_t wait = sleepTime(timeoutMs, end, now, decoder_.deadline());
        if (wait != 0) beforeWait();
        if (waitForInput(wait) == Woken::endWait) return events_.size() > before;
        if (timeoutMs == 0 && !decoder_.pending() && !decoder_.deadline()) {
            // A look without waiting takes what has come, and no more.
            takeNews();
            decoder_.expire(c.nowMs());
            takeDecoded();
            return events_.size() > before;
        }
    }
}

}  // namespace talvo::tui
