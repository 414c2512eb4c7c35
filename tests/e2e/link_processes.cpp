/*
 * Starts a child with its standard output on a pipe and collects that output while waiting for
 * lines or for the exit. Reading goes through readSome, which appends to one buffer; readLine
 * hands out lines from it and wait drains it, so the two can be mixed in any order. Waits are
 * measured against a steady clock, so that changes of the system time do not stretch them.
 */
#include "link_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace talvo::test {
namespace {

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env, const std::string& folder,
                           bool input) {
    int fds[2];
    // Close-on-exec keeps these descriptors out of the started program, and out of other children
    // started meanwhile. The copies dup2 makes do not carry the flag, so standard input and output
    // stay open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    int ins[2] = {-1, -1};
    if (input && ::pipe2(ins, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(input ? ins[0] : null, STDIN_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        for (const auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now; while it was open, reading could never
    // reach the end of the output.
    fd_ = fds[0];
    if (input) {
        ::close(ins[0]);
        in_ = ins[1];
    }
}

void ChildProcess::writeInput(std::string_view text) {
    while (in_ >= 0 && !text.empty()) {
        const ssize_t n = ::write(in_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ChildProcess::closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

ChildProcess::~ChildProcess() {
    if (!code_ && pid_ > 0) {
        kill();
        wait(5000);
    }
    if (fd_ >= 0) ::close(fd_);
    closeInput();
}

// False means either that nothing came in time or that the output has ended; in the second case
// fd_ is -1 afterwards, which is how callers tell them apart.
bool ChildProcess::readSome(int timeoutMs) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    out_.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Lines are not removed from out_; consumed_ marks where the next one starts, so output() still
// returns everything. A last line without a newline is never returned.
std::optional<std::string> ChildProcess::readLine(int timeoutMs) {
    const long long end = nowMs() + timeoutMs;
    for (;;) {
        const std::size_t nl = out_.find('\n', consumed_);
        if (nl != std::string::npos) {
            std::string line = out_.substr(consumed_, nl - consumed_);
            consumed_ = nl + 1;
            return line;
        }
        const long long left = end - nowMs();
        if (left <= 0 || fd_ < 0) return std::nullopt;
        readSome(static_cast<int>(left));
    }
}

// Output is read during the wait because a child blocked on a full pipe would never exit. The code
// is kept, since a child can be reaped only once; an end by a signal gives -1.
std::optional<int> ChildProcess::wait(int timeoutMs) {
    if (code_) return code_;
    const long long end = nowMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            while (readSome(0)) {
            }
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return code_;
        }
        const long long left = end - nowMs();
        if (left <= 0) return std::nullopt;
        // Slices of at most 20 ms let the exit be noticed soon. Once the pipe has ended there is
        // nothing to poll, and the sleep keeps the loop from spinning.
        if (!readSome(static_cast<int>(left < 20 ? left : 20)) && fd_ < 0) ::usleep(5000);
    }
}

void ChildProcess::kill() {
    if (pid_ > 0 && !code_) ::kill(pid_, SIGKILL);
}

RunResult runProgram(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env, const std::string& folder,
                     int timeoutMs) {
    ChildProcess p(argv, env, folder);
    const auto code = p.wait(timeoutMs);
    if (!code) {
        p.kill();
        p.wait(5000);
        return {-1, p.output()};
    }
    return {*code, p.output()};
}

}  // namespace talvo::test
