// The legend sheet of a full setup (84 keys, each with all three levels defined), in each
// format: rendered in this process again and again (warm), and made by `kbdtool legends` from
// the command line, a new process each time (cold; goal: under 60 ms for the PDF).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/setup_file.h"
#include "goals.h"
#include "keys/definition_text.h"
#include "legends/legend_sheet.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using namespace talvo;

// What shops put on keys: words and amounts ended by Enter, function-key macros, Alt
// combinations, and now and then a long text that has to be shrunk and wrapped.
KeyboardSetup fullSetup() {
    static const char* const kWords[] = {"VOID", "TOTAL", "Tacos", "Cash",
                                         "Card", "00",    "Tax",   "Refund"};
    KeyboardSetup s;
    s.newSetup();
    for (int n = 1; n <= kKeyCount; ++n) {
        KeyEntry& k = s.key(n);
        const std::string number = std::to_string(n);
        const auto set = [&](KeyLevel level, const std::string& bracket) {
            k.level(level) = bracketToDefinition(bracket, KeyboardLanguage::usa).value();
        };
        switch (n % 4) {
            case 0:
                set(KeyLevel::lower, "[F1]" + number + "[Enter]");
                break;
            case 1:
                set(KeyLevel::lower, std::string(kWords[n % 8]) + "[Enter]");
                break;
            case 2:
                set(KeyLevel::lower, "Tacos al pastor 4.50 x" + number + "[Enter]");
                break;
            default:
                set(KeyLevel::lower, "[AltF" + std::to_string(n % 10 + 1) + "]");
                break;
        }
        set(KeyLevel::func1, "[F2]" + number + "[Enter]");
        set(KeyLevel::func2, n % 7 ? "[Esc]X[Enter]" : "[F1]" + std::string(40, 'x'));
    }
    return s;
}

const char* extension(SheetFormat format) {
    return format == SheetFormat::pdf ? "pdf" : format == SheetFormat::svg ? "svg" : "png";
}

void BM_LegendSheet(benchmark::State& state) {
    const KeyboardSetup setup = fullSetup();
    SheetOptions options;
    options.setupName = "FULL.KBD";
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

// `kbdtool legends FULL.KBD -o FULL.<format>` from start to exit, wall time; the median of the
// repetitions is the figure.
void BM_LegendsCommandCold(benchmark::State& state) {
    test::TempDir dir;
    dir.write("FULL.KBD", encodeSetupFile(fullSetup()));
    const std::string out =
        std::string("FULL.") + extension(static_cast<SheetFormat>(state.range(0)));
    std::vector<std::string> args = {KBDTOOL_EXE, "legends", dir.file("FULL.KBD"), "-o",
                                     dir.file(out)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kbdtool legends failed");
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_LegendsCommandCold)
    ->Arg(static_cast<int>(SheetFormat::pdf))
    ->Arg(static_cast<int>(SheetFormat::png))
    ->ArgNames({"format"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
