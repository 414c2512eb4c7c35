#include "platform/stop_flag.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/stoppable_clock.h"

namespace talvo {
namespace {

TEST(StopFlag, AWaitEndsWhenAnotherThreadAsks) {
    StopFlag stop;
    EXPECT_FALSE(stop.waitMs(1));
    std::thread asker([&] { stop.request(SIGTERM); });
    EXPECT_TRUE(stop.waitMs(kWaitForever));
    asker.join();
    EXPECT_EQ(stop.signal(), SIGTERM);
    stop.request(SIGINT);  // the first signal stays
    EXPECT_EQ(stop.signal(), SIGTERM);
    EXPECT_TRUE(stop.waitMs(0));
}

TEST(StoppableClock, AStoppedWaitEndsWithinASliceAndLaterWaitsAtOnce) {
    VirtualClock base;
    StopFlag stop;
    StoppableClock clock(base, stop);
    clock.delayMs(3);  // short pauses pass as on the clock beneath
    EXPECT_EQ(clock.nowMs(), 3u);
    base.schedule(253, [&] { stop.request(); });
    clock.delayMs(10000);
    EXPECT_EQ(clock.nowMs(), 303u);  // the slice the stop came in
    clock.delayMs(10000);
    EXPECT_EQ(clock.nowMs(), 303u);
}

}  // namespace
}  // namespace talvo
