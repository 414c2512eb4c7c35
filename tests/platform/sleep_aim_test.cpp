#include "platform/sleep_aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace talvo {
namespace {

constexpr std::int64_t kUs = 1'000;
constexpr std::int64_t kMs = 1'000'000;

// A sleeper whose wake-ups come `late(n)` after the time asked for, n counting its sleeps.
struct LateSleeper {
    std::function<std::int64_t(int)> late;
    std::int64_t now = 0;
    int sleeps = 0;
    void sleepUntil(std::int64_t t) { now = std::max(now, t) + late(sleeps++); }
};

struct PauseFigures {
    std::int64_t earliestNs = 0;  // the earliest end of a pause, from its deadline
    double firstLateNs = 0;       // how late the 2nd to the 21st pause end, on average
    double meanLateNs = 0;        // how late the pauses end, after the first 250
    double secondSleeps = 0;      // the share of those pauses that slept twice
    int mostSleeps = 0;           // in one pause
};

// 2,000 pauses, one of 11 ms after every three of 1 ms (a memory frame's), each begun when the
// previous one ended, as the link's are.
PauseFigures pauses(const std::function<std::int64_t(int)>& late) {
    SleepAim aim;
    LateSleeper s{late};
    PauseFigures f;
    f.earliestNs = INT64_MAX;
    std::int64_t lateSum = 0, firstSum = 0;
    int counted = 0, twice = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t deadline = s.now + (i % 4 == 3 ? 11 : 1) * kMs;
        const int before = s.sleeps;
        aim.pause(
            deadline, [&] { return s.now; }, [&](std::int64_t t) { s.sleepUntil(t); });
        const int sleeps = s.sleeps - before;
        f.earliestNs = std::min(f.earliestNs, s.now - deadline);
        f.mostSleeps = std::max(f.mostSleeps, sleeps);
        if (i >= 1 && i <= 20) firstSum += s.now - deadline;
        if (i < 250) continue;
        lateSum += s.now - deadline;
        twice += sleeps == 2;
        ++counted;
    }
    f.firstLateNs = static_cast<double>(firstSum) / 20;
    f.meanLateNs = static_cast<double>(lateSum) / counted;
    f.secondSleeps = static_cast<double>(twice) / counted;
    return f;
}

TEST(SleepAim, NoPauseEndsBeforeItsDeadlineHoweverTheWakeUpsCome) {
    const struct {
        std::string name;
        std::function<std::int64_t(int)> late;
    } cases[] = {
        {"on time", [](int) { return std::int64_t{0}; }},
        {"3 us late", [](int) { return 3 * kUs; }},
        {"60 us late", [](int) { return 60 * kUs; }},
        {"beyond the largest lead", [](int) { return 3 * kMs; }},
        {"20 to 100 us late", [](int n) { return (20 + (n * 37) % 81) * kUs; }},
        {"mostly 50 us, every 50th 2 ms", [](int n) { return n % 50 == 49 ? 2 * kMs : 50 * kUs; }},
        {"60 us, then at once on time", [](int n) { return n < 1000 ? 60 * kUs : 0; }},
    };
    for (const auto& c : cases) {
        const PauseFigures f = pauses(c.late);
        EXPECT_GE(f.earliestNs, 0) << c.name;
        EXPECT_LE(f.mostSleeps, 2) << c.name;
    }
}

// How late the pauses end with the aim, against sleeping straight to the deadline (which ends
// each pause as late as its wake-up; the aim should take off a fifth at least, most of it where
// the wake-ups come steadily late), and how many pauses pay for a second wake-up.
TEST(SleepAim, PausesEndCloseToTheirDeadlinesAndOneInFiveSleepsTwice) {
    const struct {
        std::string name;
        std::function<std::int64_t(int)> late;
        double plainLateUs, atMostLateUs;
    } cases[] = {
        {"60 us late", [](int) { return 60 * kUs; }, 60, 15},
        {"20 to 100 us late", [](int n) { return (20 + (n * 37) % 81) * kUs; }, 60, 48},
        {"mostly 50 us, every 50th 2 ms", [](int n) { return n % 50 == 49 ? 2 * kMs : 50 * kUs; },
         89, 71},
    };
    for (const auto& c : cases) {
        const PauseFigures f = pauses(c.late);
        EXPECT_LE(f.meanLateNs / kUs, c.atMostLateUs)
            << c.name << " (plain " << c.plainLateUs << " us)";
        EXPECT_NEAR(f.secondSleeps, 0.2, 0.05) << c.name;
    }
    // The first pause's lateness is the first aim: the next pauses already end close.
    EXPECT_LE(pauses([](int) { return 60 * kUs; }).firstLateNs / kUs, 15);
    // However late a busy machine wakes, the lead stays within a fifth of the shortest pause.
    const PauseFigures busy = pauses([](int) { return 3 * kMs; });
    EXPECT_NEAR(busy.meanLateNs, 3 * kMs - SleepAim::kMaxLeadNs, 1.0);
    EXPECT_EQ(busy.secondSleeps, 0);
}

}  // namespace
}  // namespace talvo
