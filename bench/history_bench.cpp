// The undo history: recording one key edit (the setup copied before it and compared after it,
// as the layout view does; goal: under 50 us), the memory of 1000 steps of single-key edits on
// a full setup (goal: under 1 MB), and the memory of 1000 steps that each replace the whole
// setup, all 252 definitions of 60 bytes, as a pasted keys file does (goal: at most 8 MB: the
// history's byte bound drops the oldest steps).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "core/keyboard_setup.h"
#include "core/setup_history.h"
#include "goals.h"

namespace {

using namespace talvo;

constexpr double kMb = 1024.0 * 1024.0;

void fillDefinitions(KeyboardSetup& s, char c) {
    for (auto& k : s.grid) {
        for (auto& d : k.definition)
            d = std::string(60, c);
    }
}

void fullSetup(KeyboardSetup& s) {
    s.newSetup();
    fillDefinitions(s, 'x');
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_HistoryRecordKeyEdit(benchmark::State& state) {
    KeyboardSetup setup;
    fullSetup(setup);
    SetupHistory history;
    int n = 0;
    const bench::LoopClock clock;
    for (auto _ : state) {
        const KeyboardSetup before = setup;
        setup.key(1 + n % kKeyCount).lower() = std::string(60, static_cast<char>('a' + n % 26));
        benchmark::DoNotOptimize(history.record(before, setup));
        ++n;
    }
    bench::Goals().atMost("time", clock.usPerIteration(state), 50, "us").report(state);
}
BENCHMARK(BM_HistoryRecordKeyEdit)->Unit(benchmark::kMicrosecond);

// The heap the history takes for 1000 steps of `action`, and what it says it holds.
template <class Action>
void historyMemory(benchmark::State& state, double goalMb, Action&& action) {
    std::size_t held = 0, heap = 0, steps = 0;
    for (auto _ : state) {
        KeyboardSetup setup;
        fullSetup(setup);
        const std::size_t start = heapInUse();
        SetupHistory history;
        for (int n = 0; n < 1000; ++n) {
            const KeyboardSetup before = setup;
            action(setup, n);
            history.record(before, setup);
        }
        heap = heapInUse() - start;
        held = history.bytesHeld();
        steps = history.undoCount();
        benchmark::DoNotOptimize(history.undoCount());
    }
    state.counters["heap_KB"] = static_cast<double>(heap) / 1024.0;
    state.counters["held_KB"] = static_cast<double>(held) / 1024.0;
    state.counters["steps_kept"] = static_cast<double>(steps);
    bench::Goals().atMost("heap", static_cast<double>(heap) / kMb, goalMb, "MB").report(state);
}

void BM_HistoryMemoryOf1000Edits(benchmark::State& state) {
    historyMemory(state, 1, [](KeyboardSetup& setup, int n) {
        setup.key(1 + n % kKeyCount).lower() = std::string(60, static_cast<char>('a' + n % 26));
    });
}
BENCHMARK(BM_HistoryMemoryOf1000Edits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryMemoryOf1000WholeSetupSteps(benchmark::State& state) {
    historyMemory(state, 8, [](KeyboardSetup& setup, int n) {
        fillDefinitions(setup, static_cast<char>('a' + n % 26));
    });
}
BENCHMARK(BM_HistoryMemoryOf1000WholeSetupSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
