// Setup files: loading and saving one (goal: each under 1 ms).
#include <benchmark/benchmark.h>

#include "core/setup_file.h"
#include "core/setup_load_save.h"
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
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSetup(t.ctx, WithDialog::no));
}
BENCHMARK(BM_LoadSetup)->Unit(benchmark::kMicrosecond);

void BM_SaveSetup(benchmark::State& state) {
    test::TestContext t;
    fillSetup(t.ctx.setup);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            t.tp.files.writeFile("B.KBD", encodeSetupFile(t.ctx.setup)).written);
}
BENCHMARK(BM_SaveSetup)->Unit(benchmark::kMicrosecond);

void BM_EncodeSetup(benchmark::State& state) {
    KeyboardSetup s;
    fillSetup(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSetupFile(s));
}
BENCHMARK(BM_EncodeSetup)->Unit(benchmark::kMicrosecond);

}  // namespace
