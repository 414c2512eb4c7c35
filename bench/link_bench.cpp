// Link benchmarks: building memory images (the fullest that fit, and full setups of real key
// names; goal: under 1 ms, nothing beside a run's seconds), and whole programming runs of the built
// talvo against the simulated keyboard (kbdsim on a pseudo-terminal, and the in-process keyboard
// interface), each compared with its floor, the pauses the protocol mandates, and checked frame by
// frame against what the setup gives.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "goals.h"
#include "keys/definition_text.h"
#include "link/full_image.h"
#include "link/image_common.h"
#include "link/key_matrix.h"
#include "link/no_macro_frames.h"
#include "link/reduced_image.h"

extern char** environ;

namespace {

using namespace talvo;
namespace fs = std::filesystem;

std::string def(const std::string& bracket) {
    return bracketToDefinition(bracket, KeyboardLanguage::usa).value_or("");
}

// Definitions made of the first `tokens` tokens of `all` (a stored definition text).
std::string firstTokens(std::string_view all, int tokens) {
    std::string out;
    int n = 0;
    forEachToken(all, [&](std::string_view t) {
        if (n++ < tokens) out += "\xF9" + std::string(t);
    });
    return out.empty() ? out : out + "\xF9";
}

// Fills the keys in order with `full` on every level, the last key cut token by token until
// the image fits: the fullest image there is, as close to its last byte as the tokens allow.
template <class Fits>
KeyboardSetup fullestFit(KeyboardType type, const std::string& full, Fits fits) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    for (int n = 1; n <= kKeyCount; ++n) {
        for (auto& d : s.key(n).definition)
            d = full;
        s.key(n).repeatLevels = 7;
        if (fits(s)) continue;
        for (int tokens = kMaxTokens; tokens >= 0 && !fits(s); --tokens) {
            for (auto& d : s.key(n).definition)
                d = firstTokens(full, tokens);
        }
        break;
    }
    return s;
}

bool fullFits(const KeyboardSetup& s) {
    KeyboardSetup copy = s;
    return !buildFullImage(copy).overflow;
}

bool reducedFits(const KeyboardSetup& s) {
    return !buildReducedImage(s).overflow;
}

// A shop's keyboard with every key defined by real key names on all three levels: the function
// keys with their Alt and Shift forms, the pad, cursor and editing keys, and short macros of
// named keys, as full as the image allows.
KeyboardSetup realisticFullSetup() {
    static const char* const kNamed[] = {
        "[Esc]",   "[Tab]",    "[BkSp]",  "[Del]",     "[Ins]",     "[Home]",  "[End]",
        "[PgUp]",  "[PgDn]",   "[Up]",    "[Down]",    "[Left]",    "[Right]", "[Enter]",
        "[Pad 0]", "[Pad 1]",  "[Pad 2]", "[Pad 3]",   "[Pad 4]",   "[Pad 5]", "[Pad 6]",
        "[Pad 7]", "[Pad 8]",  "[Pad 9]", "[Pad .]",   "[Pad +]",   "[Pad -]", "[Pad *]",
        "[Pad /]", "[PrtScr]", "[Pause]", "[NumLock]", "[ScrLock]", "[Caps]"};
    constexpr int kNamedCount = static_cast<int>(std::size(kNamed));
    KeyboardSetup s;
    s.newSetup();
    for (int n = 1; n <= kKeyCount; ++n) {
        const int f = (n - 1) % 12 + 1;
        const std::string fn = "F" + std::to_string(f);
        const std::string a = kNamed[n % kNamedCount], b = kNamed[(n * 7) % kNamedCount];
        KeyEntry& k = s.key(n);
        k.lower() = def(n <= 12 ? "[" + fn + "]" : a);
        k.level(KeyLevel::func1) = def("[Alt" + fn + "]" + b);
        k.level(KeyLevel::func2) = def("[Sh" + fn + "][Home][ShEnd]" + a + b + "[Enter]");
    }
    s.msr.headerKey = def("[F11][Home]");
    s.msr.trailerKey = def("[Enter][F12]");
    // Shorter macros from the last key back, until the image fits.
    for (int n = kKeyCount; n >= 1 && !fullFits(s); --n)
        s.key(n).level(KeyLevel::func2) = def("[ShF1][Enter]");
    return s;
}

// A setup like a shop's: digits and Enter on a pad, function keys, some short macros.
KeyboardSetup representativeSetup() {
    KeyboardSetup s;
    s.newSetup();
    const char* pad[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00", "[Enter]"};
    for (int i = 0; i < 12; ++i)
        s.keyAt(2 + i / 3, 9 + i % 3).lower() = def(pad[i]);
    for (int c = 1; c <= 8; ++c) {
        s.keyAt(1, c).lower() = def("[F" + std::to_string(c) + "]");
        s.keyAt(1, c).level(KeyLevel::func1) = def("[AltF1]");
    }
    s.keyAt(3, 1).lower() = def("TOTAL[Enter]");
    s.keyAt(3, 2).lower() = def("VOID[Enter]");
    s.keyAt(4, 1).lower() = def("[Esc]");
    s.keyAt(5, 1).lower() = "Func1";
    return s;
}

const std::string kLetters = def("abcdefghijklmnopqrstuvwxyz1234");
const std::string kNames =
    def("[F1][F2][F3][F4][F5][F6][F7][F8][F9][F10][F11][F12][Enter][Esc][Tab][Home][End][PgUp]"
        "[PgDn][Up][Down][Left][Right][Del][Ins][Pad 0][Pad 1][Pad 2][Pad 3][Pad 4]");

void fullImage(benchmark::State& state, const KeyboardSetup& setup) {
    KeyboardSetup s = setup;
    FullImage im = buildFullImage(s);
    if (im.overflow) state.SkipWithError("the setup does not fit");
    const bench::LoopClock clock;
    for (auto _ : state) {
        s = setup;
        im = buildFullImage(s);
        benchmark::DoNotOptimize(im.cells.data());
    }
    state.counters["bytes_used"] = im.next - 1;
    bench::Goals().atMost("time", clock.msPerIteration(state), 1, "ms").report(state);
}

// The fullest image of single characters and of named keys, close to its 2047 bytes.
void BM_FullImageFullestOfCharacters(benchmark::State& state) {
    fullImage(state, fullestFit(KeyboardType::preh, kLetters, fullFits));
}
BENCHMARK(BM_FullImageFullestOfCharacters)->Unit(benchmark::kMicrosecond);

void BM_FullImageFullestOfNamedKeys(benchmark::State& state) {
    fullImage(state, fullestFit(KeyboardType::preh, kNames, fullFits));
}
BENCHMARK(BM_FullImageFullestOfNamedKeys)->Unit(benchmark::kMicrosecond);

void BM_FullImageRealisticFull(benchmark::State& state) {
    fullImage(state, realisticFullSetup());
}
BENCHMARK(BM_FullImageRealisticFull)->Unit(benchmark::kMicrosecond);

void BM_FullImageRepresentative(benchmark::State& state) {
    fullImage(state, representativeSetup());
}
BENCHMARK(BM_FullImageRepresentative)->Unit(benchmark::kMicrosecond);

void BM_ReducedImageFullestOfNamedKeys(benchmark::State& state) {
    const KeyboardSetup s = fullestFit(KeyboardType::reducedMacros, kNames, reducedFits);
    ReducedImage im = buildReducedImage(s);
    if (im.overflow) state.SkipWithError("the setup does not fit");
    const bench::LoopClock clock;
    for (auto _ : state) {
        im = buildReducedImage(s);
        benchmark::DoNotOptimize(im.cells.data());
    }
    state.counters["words_used"] = im.next - 1;
    bench::Goals().atMost("time", clock.msPerIteration(state), 1, "ms").report(state);
}
BENCHMARK(BM_ReducedImageFullestOfNamedKeys)->Unit(benchmark::kMicrosecond);

// --- Whole runs ---
// Goals of a whole run: the wall time within 1.02 x the pauses the protocol mandates (what is
// over them is start-up, system calls and how late each sleep wakes), and the CPU time under
// 3 % of the wall time (nothing spins). Runs of up to a few seconds are made several times and
// reported by their medians (the Time column is the median run's wall time).
constexpr double kWallPerPausesGoal = 1.02;
constexpr double kCpuPctGoal = 3;

// The floor of a run: the pauses the protocol mandates, counted from the run's transcript (a
// pseudo-terminal has no line time). Serial: per frame 1 ms after each byte and 10 ms before the
// answer. Keyboard interface: per memory frame one flush pass (50 ms for addresses 1 to 7,
// else 10 ms), 4 x 1 ms and 5 ms.
double pausesMs(const std::vector<std::string>& transcript, bool keyboardInterface) {
    double ms = 0;
    for (const std::string& l : transcript) {
        const std::string kind = l.substr(0, 3);
        if (keyboardInterface) {
            if (kind != "MEM") continue;
            const auto address = std::stoul(l.substr(4, 3), nullptr, 16);
            ms += (address >= 1 && address <= 7 ? 50 : 10) + 4 + 5;
            continue;
        }
        int bytes = 0;
        if (kind == "KEY") bytes = 7;
        if (kind == "MEM") bytes = 4;
        if (kind == "VER") bytes = 1;
        ms += bytes + 10;
    }
    return ms;
}

std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

// What the keyboard must have received from a run of the setup: the frames of the image the
// setup gives, in order.
std::vector<std::string> expectedTranscript(KeyboardSetup setup, bool keyboardInterface) {
    std::vector<std::string> lines;
    if (setup.options.keyboardType == KeyboardType::noMacros) {
        for (int n = 1; n <= kKeyCount; ++n) {
            const KeyCode c = noMacroKeyCode(setup.key(n), setup.options.language);
            lines.push_back("KEY " + hex2(keySlot(n)) + " " + hex2(c.key) + " " + hex2(c.flags));
        }
        for (const KeyFrame& f : noMacroOptionFrames(setup))
            lines.push_back("KEY " + hex2(f.a) + " " + hex2(f.b) + " " + hex2(f.c));
        return lines;
    }
    if (!keyboardInterface) lines.push_back("VER");
    const FullImage image = buildFullImage(setup);
    for (int a = 1; a <= image.next; ++a) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "MEM %03X %02X", static_cast<unsigned>(a), image.at(a));
        lines.push_back(buf);
    }
    lines.push_back("MEM 7FF FF");
    if (keyboardInterface) lines.push_back("TYP 0A 1");
    return lines;
}

struct Paths {
    fs::path talvo, kbdsim, sample;
};

Paths paths() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path build = self.parent_path().parent_path();
    Paths p;
    const char* t = std::getenv("TALVO_EXE");
    const char* k = std::getenv("KBDSIM_EXE");
    p.talvo = t ? fs::path(t) : build / "src/app/talvo";
    p.kbdsim = k ? fs::path(k) : build / "src/app/kbdsim";
    p.sample = build.parent_path() / "examples/SAMPLE.KBD";
    return p;
}

std::vector<std::string> readLines(const fs::path& f) {
    std::ifstream in(f);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Timing {
    double wallMs = 0, cpuMs = 0;
    int code = -1;
};

Timing timeTalvo(const Paths& p, const fs::path& dir, const std::vector<std::string>& args,
                 const std::vector<std::string>& env) {
    std::vector<std::string> argv{p.talvo.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const int devnull =
        ::open((dir / "talvo-output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(argv, env, devnull);
    fs::current_path(old);
    ::close(devnull);
    Timing t;
    if (pid < 0) return t;
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    t.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    t.cpuMs = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    t.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

// kbdsim started in `dir`; returns its pid and its pseudo-terminal's path.
pid_t startKbdsim(const Paths& p, const fs::path& dir, std::string& ptyPath) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid =
        spawn({p.kbdsim.string(), "--transcript", (dir / "kbdsim.txt").string()}, {}, fds[1]);
    ::close(fds[1]);
    std::string line;
    char c;
    pollfd pf{fds[0], POLLIN, 0};
    while (::poll(&pf, 1, 5000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fds[0]);
    ptyPath = line;
    return pid;
}

struct RunFigures {
    double wallMs = 0, pausesMs = 0, cpuPct = 0;
    std::size_t frames = 0;
};

// One whole run's figures; nullopt, with the reason on standard error, when talvo failed or the
// keyboard did not receive, frame by frame, what the setup gives.
std::optional<RunFigures> checkedRun(const Timing& t, double pauses,
                                     const std::vector<std::string>& transcript,
                                     const std::vector<std::string>& expected,
                                     const fs::path& dir) {
    if (t.code != 0) {
        std::ifstream in(dir / "talvo-output.txt");
        std::stringstream out;
        out << in.rdbuf();
        std::fprintf(stderr, "talvo ended with %d:\n%s\n", t.code, out.str().c_str());
        return std::nullopt;
    }
    if (transcript != expected) {
        std::size_t at = 0;
        while (at < transcript.size() && at < expected.size() && transcript[at] == expected[at])
            ++at;
        std::fprintf(stderr, "transcript line %zu: got '%s', expected '%s' (%zu lines, %zu)\n",
                     at + 1, at < transcript.size() ? transcript[at].c_str() : "(end)",
                     at < expected.size() ? expected[at].c_str() : "(end)", transcript.size(),
                     expected.size());
        return std::nullopt;
    }
    return RunFigures{t.wallMs, pauses, t.wallMs > 0 ? 100.0 * t.cpuMs / t.wallMs : 0,
                      transcript.size()};
}

// `runs` whole runs made by `once`, reported by their medians against the run goals.
template <class Once>
void wholeRuns(benchmark::State& state, int runs, Once once) {
    for (auto _ : state) {
        std::vector<double> wall, ratio, cpu;
        RunFigures last;
        for (int i = 0; i < runs; ++i) {
            const std::optional<RunFigures> f = once();
            if (!f) break;
            last = *f;
            wall.push_back(f->wallMs);
            ratio.push_back(f->pausesMs > 0 ? f->wallMs / f->pausesMs : 0);
            cpu.push_back(f->cpuPct);
        }
        if (static_cast<int>(wall.size()) < runs) {
            state.SkipWithError(
                "a run failed, or the keyboard did not receive what the setup gives");
            continue;
        }
        state.SetIterationTime(bench::median(wall) / 1000);
        state.counters["runs"] = runs;
        state.counters["frames"] = static_cast<double>(last.frames);
        state.counters["pauses_ms"] = last.pausesMs;
        state.counters["wall_ms"] = bench::median(wall);
        state.counters["wall_per_pauses"] = bench::median(ratio);
        if (runs > 1) {
            state.counters["wall_per_pauses_min"] = *std::min_element(ratio.begin(), ratio.end());
            state.counters["wall_per_pauses_max"] = *std::max_element(ratio.begin(), ratio.end());
        }
        state.counters["cpu_pct_of_wall"] = bench::median(cpu);
        bench::Goals()
            .atMost("wall/pauses", bench::median(ratio), kWallPerPausesGoal)
            .atMost("CPU", bench::median(cpu), kCpuPctGoal, "%")
            .report(state);
    }
}

KeyboardSetup readSetup(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KeyboardSetup s;
    s.newSetup();
    s.resetGrid();
    decodeSetupFile(s, setupGenerationForSize(bytes.size()), bytes);
    s.applyKeypadRule();
    return s;
}

// The bundled sample setup, or a representative type-2 one where the tree has none.
void writeSampleSetup(const Paths& p, const fs::path& file) {
    if (fs::exists(p.sample)) {
        fs::copy_file(p.sample, file);
    } else {
        std::ofstream(file, std::ios::binary) << encodeSetupFile(representativeSetup());
    }
}

struct RunDir {
    RunDir() {
        char pattern[] = "/tmp/talvo-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~RunDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A batch run of the setup (the sample where `setup` is null) over kbdsim on a pseudo-terminal;
// `fixedMs` are the pauses besides the frames'.
void serialRuns(benchmark::State& state, int runs, const KeyboardSetup* setup, double fixedMs) {
    const Paths p = paths();
    wholeRuns(state, runs, [&]() -> std::optional<RunFigures> {
        RunDir dir;
        const fs::path file = dir.path / "SETUP.KBD";
        if (setup) {
            std::ofstream(file, std::ios::binary) << encodeSetupFile(*setup);
        } else {
            writeSampleSetup(p, file);
        }
        std::string pty;
        const pid_t sim = startKbdsim(p, dir.path, pty);
        const Timing t = timeTalvo(p, dir.path, {"SETUP", "/B"}, {"TALVO_COM1=" + pty});
        int status = 0;
        ::waitpid(sim, &status, 0);
        const auto transcript = readLines(dir.path / "kbdsim.txt");
        return checkedRun(t, pausesMs(transcript, false) + fixedMs, transcript,
                          expectedTranscript(readSetup(file), false), dir.path);
    });
}

// Every key of a type-0 keyboard defined (one key each: that type takes no macros), and the
// stripe reader's header and trailer keys: 84 key frames and 5 option frames, about 1.7 s.
KeyboardSetup fullNoMacroSetup() {
    static const char* const kKeys[] = {"[F1]",    "[F2]",   "[F3]",  "[F4]",   "[F5]",
                                        "[F6]",    "[F7]",   "[F8]",  "[F9]",   "[F10]",
                                        "[Esc]",   "[Tab]",  "[Del]", "[Home]", "[Enter]",
                                        "[Pad 5]", "[PgUp]", "[Up]",  "a",      "7"};
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = KeyboardType::noMacros;
    for (int n = 1; n <= kKeyCount; ++n)
        s.key(n).lower() = def(kKeys[n % std::size(kKeys)]);
    s.msr.headerKey = def("[F11]");
    s.msr.trailerKey = def("[Enter]");
    return s;
}

void BM_Type0FullRunAgainstKbdsim(benchmark::State& state) {
    const KeyboardSetup s = fullNoMacroSetup();
    serialRuns(state, 5, &s, 200);  // the pause after the option frames
}
BENCHMARK(BM_Type0FullRunAgainstKbdsim)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A new type-2 setup: the version query, addresses 1 to 204 and the end frame, about 2.9 s.
void BM_Type2EmptyRunAgainstKbdsim(benchmark::State& state) {
    KeyboardSetup s;
    s.newSetup();
    serialRuns(state, 5, &s, 0);
}
BENCHMARK(BM_Type2EmptyRunAgainstKbdsim)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bundled sample: 331 frames, about 4.7 s.
void BM_Type2SampleRunAgainstKbdsim(benchmark::State& state) {
    serialRuns(state, 3, nullptr, 0);
}
BENCHMARK(BM_Type2SampleRunAgainstKbdsim)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A full type-2 setup of real key names, its macros filling the image: about 1,980 frames and
// 28 s, made once.
void BM_Type2FullRunAgainstKbdsim(benchmark::State& state) {
    const KeyboardSetup s = realisticFullSetup();
    serialRuns(state, 1, &s, 0);
}
BENCHMARK(BM_Type2FullRunAgainstKbdsim)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The sample over the keyboard interface with the in-process simulated keyboard, about 7.7 s,
// made once.
void BM_Type2KeyboardInterfaceSimulated(benchmark::State& state) {
    const Paths p = paths();
    constexpr int kCornersMs = 300;
    wholeRuns(state, 1, [&]() -> std::optional<RunFigures> {
        RunDir dir;
        const fs::path file = dir.path / "SETUP.KBD";
        writeSampleSetup(p, file);
        const fs::path transcript = dir.path / "kbd.txt";
        const Timing t = timeTalvo(p, dir.path, {"SETUP", "/K", "/B"},
                                   {"TALVO_KBD=sim:corners=" + std::to_string(kCornersMs) +
                                    ",transcript=" + transcript.string()});
        // The handshake's flush passes and the user's press of the corner keys, the frames,
        // and the pause before the typematic restore.
        const double fixed = 50 + kCornersMs + 50 + 600;
        const auto lines = readLines(transcript);
        return checkedRun(t, pausesMs(lines, true) + fixed, lines,
                          expectedTranscript(readSetup(file), true), dir.path);
    });
}
BENCHMARK(BM_Type2KeyboardInterfaceSimulated)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
