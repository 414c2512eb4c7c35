// Programming from the menu against the batch run of the same setup: the built talvo on the
// bundled sample with the in-process simulated keyboard on COM1, interactively in a
// pseudo-terminal (from the OK of the port dialog to the completion box, every screen update
// on the way read off the terminal) and in batch mode (from start to exit). The interactive run
// has two pauses of its own that batch runs leave out: the keyboard's ROM version stays on the
// status line for 400 ms, and the completion beep lasts 50 ms. The goal (under 1.05) is for the
// ratio without them, which is what the screen updates add. One pair of runs takes about ten
// seconds; it is made once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "goals.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Paths {
    fs::path talvo, sample;
};

Paths paths() {
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const char* t = std::getenv("TALVO_EXE");
    return {t ? fs::path(t) : build / "src/app/talvo", build.parent_path() / "examples/SAMPLE.KBD"};
}

struct RunDir {
    RunDir() {
        char pattern[] = "/tmp/talvo-menu-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~RunDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The interactive talvo on a pseudo-terminal of 80 x 25.
class PtyTalvo {
  public:
    PtyTalvo(const Paths& p, const fs::path& dir, const std::string& com1) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("TALVO_COM1", com1.c_str(), 1);
            ::execl(p.talvo.c_str(), p.talvo.c_str(), "SAMPLE", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~PtyTalvo() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0; }
    void send(const std::string& bytes) {
        if (::write(master_, bytes.data(), bytes.size()) < 0) pid_ = -pid_;
    }
    // Reads the terminal until `text` has come since the last wait; false after `timeoutMs`.
    bool waitFor(const std::string& text, int timeoutMs) {
        const auto start = Clock::now();
        while (msSince(start) < timeoutMs) {
            const auto at = seen_.find(text, from_);
            if (at != std::string::npos) {
                from_ = at + text.size();
                return true;
            }
            pollfd pf{master_, POLLIN, 0};
            if (::poll(&pf, 1, 50) <= 0) continue;
            char buf[65536];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, static_cast<std::size_t>(n));
        }
        return false;
    }
    int wait() {
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            waitFor("\x01never", 50);  // keep the terminal drained
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string seen_;
    std::size_t from_ = 0;
};

// The batch run's wall time, or a negative value when it failed.
double batchRunMs(const Paths& p, const fs::path& dir, const std::string& com1) {
    const std::string env = "TALVO_COM1=" + com1;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    std::string exe = p.talvo.string(), setup = "SAMPLE", batch = "/B";
    char* argv[] = {exe.data(), setup.data(), batch.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "batch-output.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = msSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The ROM version shown for 400 ms, the 50 ms beep before the completion box.
constexpr double kInteractivePausesMs = 400 + 50;

void BM_SampleFromTheMenuAgainstBatch(benchmark::State& state) {
    const Paths p = paths();
    for (auto _ : state) {
        RunDir dir;
        fs::copy_file(p.sample, dir.path / "SAMPLE.KBD");
        const std::string menuSim = "sim:transcript=" + (dir.path / "menu.txt").string();
        double menuMs = -1;
        {
            PtyTalvo talvo(p, dir.path, menuSim);
            if (!talvo.started() || !talvo.waitFor("Define Keyboard Layout", 5000)) {
                state.SkipWithError("the interactive talvo did not start");
                break;
            }
            talvo.send("\x1b[21~");  // F10
            if (!talvo.waitFor("Send using COM", 5000)) {
                state.SkipWithError("no port dialog");
                break;
            }
            const auto start = Clock::now();
            talvo.send("\r");
            if (talvo.waitFor("POS Setup completed.", 120000)) menuMs = msSince(start);
            talvo.send("\r");
            talvo.send("\x1bx");
            talvo.waitFor("Quit ?", 5000);
            talvo.send("\r");
            talvo.wait();
        }
        const double batchMs =
            batchRunMs(p, dir.path, "sim:transcript=" + (dir.path / "batch.txt").string());
        if (menuMs < 0 || batchMs < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        state.counters["menu_ms"] = menuMs;
        state.counters["batch_ms"] = batchMs;
        state.counters["menu_per_batch"] = menuMs / batchMs;
        state.counters["menu_per_batch_net"] = (menuMs - kInteractivePausesMs) / batchMs;
        talvo::bench::Goals()
            .atMost("menu/batch without the pauses of its own",
                    (menuMs - kInteractivePausesMs) / batchMs, 1.05)
            .report(state);
    }
}
BENCHMARK(BM_SampleFromTheMenuAgainstBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
