// Several ports at once: kbdtool program against four kbdsim on pseudo-terminals, each port
// checked frame by frame against a batch run of the same setup. Goals: the four ports take at
// most 1.05 x the wall time of one talvo batch run of the setup (no port waits for another),
// and kbdtool's CPU time stays under 5 % of the wall time (nothing spins, four ports or one).
// Beside them, the CPU share of the one batch run: what a port costs by itself, almost all of
// it the wake-ups of the protocol's millisecond pauses (the machine's price of a timer wake-up
// shows in it).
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
#include <optional>
#include <string>
#include <vector>

#include "goals.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPorts = 4;
constexpr int kRuns = 3;
constexpr double kWallPerOneRunGoal = 1.05;
constexpr double kCpuPctGoal = 5;

struct Paths {
    fs::path talvo, kbdtool, kbdsim, sample;
};

Paths paths() {
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    return {build / "src/app/talvo", build / "src/app/kbdtool", build / "src/app/kbdsim",
            build.parent_path() / "examples/SAMPLE.KBD"};
}

std::vector<std::string> readLines(const fs::path& f) {
    std::ifstream in(f);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& dir, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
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

Timing timed(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const fs::path& dir) {
    const int out = ::open((dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(argv, env, dir, out);
    ::close(out);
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

// kbdsim with its transcript in `transcript`; its pid and its pseudo-terminal's path.
pid_t startKbdsim(const Paths& p, const fs::path& dir, const fs::path& transcript,
                  std::string& pty) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid =
        spawn({p.kbdsim.string(), "--transcript", transcript.string()}, {}, dir, fds[1]);
    ::close(fds[1]);
    std::string line;
    char c;
    pollfd pf{fds[0], POLLIN, 0};
    while (::poll(&pf, 1, 5000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fds[0]);
    pty = line;
    return pid;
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

// One talvo batch run of the sample against kbdsim: its timing and its transcript.
std::optional<Timing> oneRun(const Paths& p, std::vector<std::string>& transcript) {
    RunDir dir;
    fs::copy_file(p.sample, dir.path / "SETUP.KBD");
    std::string pty;
    const pid_t sim = startKbdsim(p, dir.path, dir.path / "t.txt", pty);
    const Timing t = timed({p.talvo.string(), "SETUP", "/B"}, {"TALVO_COM1=" + pty}, dir.path);
    ::waitpid(sim, nullptr, 0);
    transcript = readLines(dir.path / "t.txt");
    if (t.code != 0) return std::nullopt;
    return t;
}

// kbdtool program with the four ports; its timing, each port checked against `expected`.
std::optional<Timing> fourPorts(const Paths& p, const std::vector<std::string>& expected) {
    RunDir dir;
    fs::copy_file(p.sample, dir.path / "SETUP.KBD");
    std::vector<std::string> args = {p.kbdtool.string(), "program", "SETUP.KBD"}, env;
    std::vector<pid_t> sims;
    for (int i = 1; i <= kPorts; ++i) {
        std::string pty;
        sims.push_back(startKbdsim(p, dir.path, dir.path / ("t" + std::to_string(i)), pty));
        env.push_back("TALVO_COM" + std::to_string(i) + "=" + pty);
        args.insert(args.end(), {"--port", "COM" + std::to_string(i)});
    }
    const Timing t = timed(args, env, dir.path);
    for (pid_t sim : sims)
        ::waitpid(sim, nullptr, 0);
    if (t.code != 0) {
        std::fprintf(stderr, "kbdtool program ended with %d\n", t.code);
        return std::nullopt;
    }
    for (int i = 1; i <= kPorts; ++i) {
        if (readLines(dir.path / ("t" + std::to_string(i))) != expected) {
            std::fprintf(stderr, "COM%d did not receive what a batch run sends\n", i);
            return std::nullopt;
        }
    }
    return t;
}

// The bundled sample (331 frames, about 4.7 s) through four ports at once.
void BM_FourPortsAtOnceAgainstKbdsim(benchmark::State& state) {
    const Paths p = paths();
    for (auto _ : state) {
        std::vector<double> single, singleCpu, wall, ratio, cpu;
        std::vector<std::string> expected;
        for (int i = 0; i < kRuns; ++i) {
            const std::optional<Timing> one = oneRun(p, expected);
            const std::optional<Timing> four = one ? fourPorts(p, expected) : std::nullopt;
            if (!four) break;
            single.push_back(one->wallMs);
            singleCpu.push_back(100.0 * one->cpuMs / one->wallMs);
            wall.push_back(four->wallMs);
            ratio.push_back(four->wallMs / one->wallMs);
            cpu.push_back(100.0 * four->cpuMs / four->wallMs);
        }
        if (static_cast<int>(wall.size()) < kRuns) {
            state.SkipWithError("a run failed, or a port did not receive what a batch run sends");
            continue;
        }
        state.SetIterationTime(talvo::bench::median(wall) / 1000);
        state.counters["ports"] = kPorts;
        state.counters["runs"] = kRuns;
        state.counters["frames"] = static_cast<double>(expected.size());
        state.counters["one_run_ms"] = talvo::bench::median(single);
        state.counters["four_ports_ms"] = talvo::bench::median(wall);
        state.counters["wall_per_one_run"] = talvo::bench::median(ratio);
        state.counters["cpu_pct_of_wall"] = talvo::bench::median(cpu);
        // What one port costs by itself: the pauses' wake-ups of a batch run.
        state.counters["one_run_cpu_pct"] = talvo::bench::median(singleCpu);
        talvo::bench::Goals()
            .atMost("wall/one run", talvo::bench::median(ratio), kWallPerOneRunGoal)
            .atMost("CPU", talvo::bench::median(cpu), kCpuPctGoal, "%")
            .report(state);
    }
}
BENCHMARK(BM_FourPortsAtOnceAgainstKbdsim)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
