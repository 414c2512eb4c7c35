// A legend sheet of 84 keys, every key with all three levels defined (goal: under 100 ms), in
// each format.
#include <benchmark/benchmark.h>

#include <string>

#include "goals.h"
#include "legends/legend_sheet.h"

namespace {

using namespace talvo;

KeyboardSetup fullSetup() {
    KeyboardSetup s;
    s.newSetup();
    for (int n = 1; n <= kKeyCount; ++n) {
        KeyEntry& k = s.key(n);
        k.lower() = keyToken("F" + std::to_string(n % 12 + 1));
        k.level(KeyLevel::func1) = keyToken("AltF" + std::to_string(n % 10 + 1));
        // Every seventh key a long macro that has to be shrunk and wrapped.
        k.level(KeyLevel::func2) =
            n % 7 ? keyToken("Enter") : keyToken("F1") + std::string(40, 'x') + "\xF9";
    }
    return s;
}

void BM_LegendSheet(benchmark::State& state) {
    const KeyboardSetup setup = fullSetup();
    SheetOptions options;
    options.setupName = "BENCH.KBD";
    options.date = "2024-05-31";
    const auto format = static_cast<SheetFormat>(state.range(0));
    std::size_t bytes = 0;
    const bench::LoopClock clock;
    for (auto _ : state) {
        const SheetOutput out = renderLegendSheet(setup, options, format);
        bytes = out.bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    bench::Goals().atMost("time", clock.msPerIteration(state), 100, "ms").report(state);
}
BENCHMARK(BM_LegendSheet)
    ->Arg(static_cast<int>(SheetFormat::pdf))
    ->Arg(static_cast<int>(SheetFormat::svg))
    ->Arg(static_cast<int>(SheetFormat::png))
    ->ArgNames({"format"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
