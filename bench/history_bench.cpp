// The undo history: recording one key edit (the setup copied before it and compared after it,
// as the layout view does) and the memory of 1000 steps of single-key edits on a full setup
// (goal: under 1 MB).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "core/keyboard_setup.h"
#include "core/setup_history.h"

namespace {

using namespace talvo;

void fullSetup(KeyboardSetup& s) {
    s.newSetup();
    for (auto& k : s.grid) {
        for (auto& d : k.definition)
            d = std::string(60, 'x');
    }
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
    for (auto _ : state) {
        const KeyboardSetup before = setup;
        setup.key(1 + n % kKeyCount).lower() = std::string(60, static_cast<char>('a' + n % 26));
        benchmark::DoNotOptimize(history.record(before, setup));
        ++n;
    }
}
BENCHMARK(BM_HistoryRecordKeyEdit)->Unit(benchmark::kMicrosecond);

void BM_HistoryMemoryOf1000Edits(benchmark::State& state) {
    std::size_t held = 0, heap = 0;
    for (auto _ : state) {
        KeyboardSetup setup;
        fullSetup(setup);
        const std::size_t start = heapInUse();
        SetupHistory history;
        for (int n = 0; n < 1000; ++n) {
            const KeyboardSetup before = setup;
            setup.key(1 + n % kKeyCount).lower() = std::string(60, static_cast<char>('a' + n % 26));
            history.record(before, setup);
        }
        heap = heapInUse() - start;
        held = history.bytesHeld();
        benchmark::DoNotOptimize(history.undoCount());
    }
    state.counters["heap_KB"] = static_cast<double>(heap) / 1024.0;
    state.counters["held_KB"] = static_cast<double>(held) / 1024.0;
    state.counters["goal_KB"] = 1024;
    state.SetLabel(heap < 1024 * 1024 ? "within goal" : "over goal");
}
BENCHMARK(BM_HistoryMemoryOf1000Edits)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
