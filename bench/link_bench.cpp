// Link benchmarks: building memory images, and whole programming runs of the built talvo
// against the simulated keyboard (kbdsim on a pseudo-terminal, and the in-process keyboard
// interface), each compared with its protocol floor: the mandated pauses plus, on a serial
// line, the time every byte takes at 9600 baud, counted from the run's transcript.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "keys/definition_text.h"
#include "link/full_image.h"
#include "link/reduced_image.h"

extern char** environ;

namespace {

using namespace talvo;
namespace fs = std::filesystem;

std::string def(const char* bracket) {
    return bracketToDefinition(bracket, 0).value_or("");
}

// Every key a 60-byte macro on all three levels.
KeyboardSetup worstSetup() {
    KeyboardSetup s;
    s.newSetup();
    const DefinitionText full = def("abcdefghijklmnopqrstuvwxyz1234");
    for (int n = 1; n <= kKeyCount; ++n) {
        for (auto& d : s.key(n).definition)
            d = full;
        s.key(n).repeatLevels = 7;
    }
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
        s.keyAt(1, c).lower() = def(("[F" + std::to_string(c) + "]").c_str());
        s.keyAt(1, c).level(KeyLevel::func1) = def("[AltF1]");
    }
    s.keyAt(3, 1).lower() = def("TOTAL[Enter]");
    s.keyAt(3, 2).lower() = def("VOID[Enter]");
    s.keyAt(4, 1).lower() = def("[Esc]");
    s.keyAt(5, 1).lower() = "Func1";
    return s;
}

void BM_FullImageWorstCase(benchmark::State& state) {
    KeyboardSetup s = worstSetup();
    for (auto _ : state) {
        FullImage im = buildFullImage(s);
        benchmark::DoNotOptimize(im.bytes.data());
    }
}
BENCHMARK(BM_FullImageWorstCase)->Unit(benchmark::kMicrosecond);

void BM_FullImageRepresentative(benchmark::State& state) {
    KeyboardSetup s = representativeSetup();
    for (auto _ : state) {
        FullImage im = buildFullImage(s);
        benchmark::DoNotOptimize(im.bytes.data());
    }
}
BENCHMARK(BM_FullImageRepresentative)->Unit(benchmark::kMicrosecond);

void BM_ReducedImageWorstCase(benchmark::State& state) {
    KeyboardSetup s = worstSetup();
    s.options.keyboardType = 1;
    for (auto _ : state) {
        ReducedImage im = buildReducedImage(s);
        benchmark::DoNotOptimize(im.words.data());
    }
}
BENCHMARK(BM_ReducedImageWorstCase)->Unit(benchmark::kMicrosecond);

// --- Whole runs ---

constexpr double kByteMs = 10.0 / 9.6;  // start bit, 8 data bits, stop bit at 9600 baud

// The floor of a run from its transcript. Serial: per frame its bytes (1 ms each plus the line
// time), 10 ms before the answer and the answer's line time. Keyboard interface: per memory
// frame one flush pass (50 ms for addresses 1 to 7, else 10 ms), 4 x 1 ms and 5 ms.
double floorMs(const std::vector<std::string>& transcript, bool keyboardInterface,
               double byteMs = kByteMs) {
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
        ms += bytes * (1 + byteMs) + 10 + byteMs;
    }
    return ms;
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

// `pauses` is the floor without line times: a pseudo-terminal has none, so the wall time against
// it shows what the program itself adds.
void report(benchmark::State& state, const Timing& t, double floor, double pauses,
            const fs::path& dir) {
    state.counters["wall_ms"] = t.wallMs;
    state.counters["wall_per_pauses"] = pauses > 0 ? t.wallMs / pauses : 0;
    state.counters["floor_ms"] = floor;
    state.counters["wall_per_floor"] = floor > 0 ? t.wallMs / floor : 0;
    state.counters["cpu_pct_of_wall"] = t.wallMs > 0 ? 100.0 * t.cpuMs / t.wallMs : 0;
    if (t.code != 0) {
        std::ifstream in(dir / "talvo-output.txt");
        std::stringstream out;
        out << in.rdbuf();
        std::fprintf(stderr, "talvo ended with %d:\n%s\n", t.code, out.str().c_str());
        state.SkipWithError("the run failed");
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

void serialRun(benchmark::State& state, const KeyboardSetup* setup, double fixedMs) {
    const Paths p = paths();
    for (auto _ : state) {
        RunDir dir;
        if (setup) {
            std::ofstream(dir.path / "SETUP.KBD", std::ios::binary) << encodeSetupFile(*setup);
        } else if (fs::exists(p.sample)) {
            fs::copy_file(p.sample, dir.path / "SETUP.KBD");
        } else {
            // No bundled sample in this tree: a representative type-2 setup instead.
            std::ofstream(dir.path / "SETUP.KBD", std::ios::binary)
                << encodeSetupFile(representativeSetup());
        }
        std::string pty;
        const pid_t sim = startKbdsim(p, dir.path, pty);
        const Timing t = timeTalvo(p, dir.path, {"SETUP", "/B"}, {"TALVO_COM1=" + pty});
        int status = 0;
        ::waitpid(sim, &status, 0);
        const auto transcript = readLines(dir.path / "kbdsim.txt");
        report(state, t, floorMs(transcript, false) + fixedMs,
               floorMs(transcript, false, 0) + fixedMs, dir.path);
    }
}

void BM_Type0RunAgainstKbdsim(benchmark::State& state) {
    KeyboardSetup s = representativeSetup();
    s.options.keyboardType = 0;
    for (int n = 1; n <= kKeyCount; ++n) {
        if (isMacroDefinition(s.key(n).lower())) s.key(n).lower() = def("x");
    }
    serialRun(state, &s, 200);  // the pause after the option frames
}
BENCHMARK(BM_Type0RunAgainstKbdsim)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Type2SampleRunAgainstKbdsim(benchmark::State& state) {
    serialRun(state, nullptr, 0);
}
BENCHMARK(BM_Type2SampleRunAgainstKbdsim)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Type2KeyboardInterfaceSimulated(benchmark::State& state) {
    const Paths p = paths();
    constexpr int kCornersMs = 300;
    for (auto _ : state) {
        RunDir dir;
        if (fs::exists(p.sample)) {
            fs::copy_file(p.sample, dir.path / "SETUP.KBD");
        } else {
            std::ofstream(dir.path / "SETUP.KBD", std::ios::binary)
                << encodeSetupFile(representativeSetup());
        }
        const fs::path transcript = dir.path / "kbd.txt";
        const Timing t = timeTalvo(p, dir.path, {"SETUP", "/K", "/B"},
                                   {"TALVO_KBD=sim:corners=" + std::to_string(kCornersMs) +
                                    ",transcript=" + transcript.string()});
        // The handshake's flush passes and the user's press of the corner keys, the frames,
        // and the pause before the typematic restore.
        const double fixed = 50 + kCornersMs + 50 + 600;
        const double floor = floorMs(readLines(transcript), true) + fixed;
        report(state, t, floor, floor, dir.path);
    }
}
BENCHMARK(BM_Type2KeyboardInterfaceSimulated)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
