// nameToKeyCode runs for every token of every programming run (goal: under 1 microsecond).
#include <benchmark/benchmark.h>

#include "goals.h"
#include "keys/key_code.h"

namespace {

void BM_NameToKeyCode(benchmark::State& state) {
    static const char* const kNames[] = {"a",     "Enter", "F12",   "AltF4",
                                         "#Left", "Open",  "Bogus", "z"};
    const auto language = talvo::languageOfNumber(static_cast<std::uint16_t>(state.range(0)));
    std::size_t i = 0;
    const talvo::bench::LoopClock clock;
    for (auto _ : state) {
        // The mask wraps the index over the eight names, so i = 8 gives "a" again; a table of
        // another length needs another mask.
        benchmark::DoNotOptimize(talvo::nameToKeyCode(kNames[i++ & 7], language));
    }
    talvo::bench::Goals().atMost("time", clock.usPerIteration(state), 1, "us").report(state);
}
// Each argument is a language number that state.range(0) reads, timed and checked as its own run.
BENCHMARK(BM_NameToKeyCode)->Arg(0)->Arg(6);

}  // namespace
