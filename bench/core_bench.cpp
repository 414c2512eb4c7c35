// Setup files: loading one and encoding one (goal: each under 1 ms), and saving one, which
// flushes the file to the disk before it takes the setup's name, so that a crash never leaves a
// half-written setup (goal: under 20 ms, a save the user does not wait for: a solid-state
// disk's flush takes a few milliseconds, a spinning disk's about ten). The figure is that of the
// disk holding the temporary folder (TMPDIR); on a folder in memory the flush costs nothing.
#include <benchmark/benchmark.h>

#include "core/setup_file.h"
#include "core/setup_load_save.h"
#include "goals.h"
#include "support/test_platform.h"

namespace {

using namespace talvo;

void fillSetup(KeyboardSetup& s) {
    s.newSetup();
    for (auto& k : s.grid) {
        for (auto& d : k.definition)
            d = std::string(60, 'x');
    }
}

void BM_LoadSetup(benchmark::State& state) {
    test::TestContext t;
    fillSetup(t.ctx.setup);
    t.tp.dir.write("B.KBD", encodeSetupFile(t.ctx.setup));
    t.ctx.setup.setupFileName = "B.KBD";
    const bench::LoopClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSetup(t.ctx, WithDialog::no));
    bench::Goals().atMost("time", clock.msPerIteration(state), 1, "ms").report(state);
}
BENCHMARK(BM_LoadSetup)->Unit(benchmark::kMicrosecond);

void BM_SaveSetup(benchmark::State& state) {
    test::TestContext t;
    fillSetup(t.ctx.setup);
    const bench::LoopClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            t.tp.files.writeFile("B.KBD", encodeSetupFile(t.ctx.setup)).written);
    bench::Goals().atMost("time", clock.msPerIteration(state), 20, "ms").report(state);
}
BENCHMARK(BM_SaveSetup)->Unit(benchmark::kMicrosecond);

void BM_EncodeSetup(benchmark::State& state) {
    KeyboardSetup s;
    fillSetup(s);
    const bench::LoopClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSetupFile(s));
    bench::Goals().atMost("time", clock.msPerIteration(state), 1, "ms").report(state);
}
BENCHMARK(BM_EncodeSetup)->Unit(benchmark::kMicrosecond);

}  // namespace
