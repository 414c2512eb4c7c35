// End signals deferred while a program puts its things in order, then the end by the signal.
#include "platform/process_signals.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace talvo {
namespace {

std::atomic<int> deferred{0};

void say(const char* text) {
    [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text));
}

// The first signal is only noted; the program goes on and then ends by it.
void deferThenEnd(int sig) {
    deferEndSignals([](int s) { deferred = s; });
    ::raise(sig);
    if (deferred != sig) std::_Exit(3);
    say("went on\n");
    endBySignal(sig);
}

// A second signal while the first is deferred ends the program at once.
void signalTwice(int sig) {
    deferEndSignals([](int s) { deferred = s; });
    ::raise(sig);
    say("first noted\n");
    ::raise(sig);
    std::_Exit(0);
}

TEST(ProcessSignalsDeathTest, AnEndSignalWaitsForTheProgramToEndByIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(deferThenEnd(sig), testing::KilledBySignal(sig), "went on") << sig;
        EXPECT_EXIT(signalTwice(sig), testing::KilledBySignal(sig), "first noted") << sig;
    }
    GTEST_FLAG_SET(death_test_style, "fast");
}

}  // namespace
}  // namespace talvo
