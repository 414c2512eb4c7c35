/*
 * Runs callbacks on a clock that moves only when told to, checking their order and the time each
 * one sees, then times a recorded tone by the same clock.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/speaker.h"

namespace talvo {
namespace {

TEST(VirtualClock, EventsFireInTimeOrderWhileWaiting) {
    VirtualClock clock;
    std::vector<std::string> log;
    clock.schedule(30, [&] { log.push_back("30@" + std::to_string(clock.nowMs())); });
    clock.schedule(10, [&] {
        log.push_back("10@" + std::to_string(clock.nowMs()));
        // Added at 10 from inside a running callback, so it is due at 15 and has to run within the
        // same wait, which ends at 20.
        clock.scheduleIn(5, [&] { log.push_back("15@" + std::to_string(clock.nowMs())); });
    });
    clock.schedule(10, [&] { log.push_back("10b"); });
    clock.delayMs(20);
    EXPECT_EQ(log, (std::vector<std::string>{"10@10", "10b", "15@15"}));
    EXPECT_EQ(clock.nowMs(), 20u);
    clock.delayMs(100);
    EXPECT_EQ(log.back(), "30@30");
    EXPECT_EQ(clock.nowMs(), 120u);
}

TEST(RecordingSpeaker, RecordsToneAndDuration) {
    VirtualClock clock;
    RecordingSpeaker speaker(clock);
    speaker.toneOn(300);
    clock.delayMs(300);
    speaker.toneOff();
    speaker.toneOff();  // a second off adds nothing
    EXPECT_EQ(speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{300, 300}}));
}

}  // namespace
}  // namespace talvo
