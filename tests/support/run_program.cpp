/*
 * Forks a child whose standard streams are pipes, turns it into the executable, and gathers what
 * it writes until both output pipes reach their end. The parent then reaps the child and takes its
 * exit code and peak memory from that one wait. The folder and the extra environment are set in
 * the child, so the calling test process keeps its own.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace talvo::test {

std::vector<std::string> ProgramResult::lines() const {
    std::vector<std::string> result;
    std::string cur;
    for (char c : out) {
        if (c == '\n') {
            result.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // Text after the last line feed still counts as a line, but a final line feed adds none:
    // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
    if (!cur.empty()) result.push_back(cur);
    return result;
}

void execInChild(const std::string& executable, const std::vector<std::string>& args,
                 const std::string& workingDirectory,
                 const std::map<std::string, std::string>& environment) {
    // The move comes before execv, so a relative executable path is looked up from the new folder.
    // _exit skips the exit handlers and stdio buffers the child copied from its parent, which
    // would otherwise run or be flushed twice.
    if (::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
    for (const auto& [k, v] : environment)
        ::setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(executable.c_str(), argv.data());
    ::_exit(127);
}

ProgramResult runProgram(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input, const std::function<void()>& inChild) {
    int out[2], err[2], in[2];
    // Close-on-exec leaves the program just the copies dup2 puts on 0, 1 and 2, as dup2 clears the
    // flag on a copy. Were the write end of its own input inherited too, the program would never
    // see that input end.
    if (::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC) || ::pipe2(in, O_CLOEXEC)) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (inChild) inChild();
        execInChild(executable, args, workingDirectory, environment);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::close(in[0]);
    if (!input.empty()) {
        [[maybe_unused]] auto n = ::write(in[1], input.data(), input.size());
    }
    ::close(in[1]);
    ProgramResult r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    // Both pipes are read in one loop, so a program that fills one is not stuck while the parent
    // waits on the other. Their end can be seen because the parent has closed its own write ends
    // above.
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                // poll skips a negative descriptor, so a finished pipe stops waking the loop while
                // the other is still open.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    r.maxResidentKb = usage.ru_maxrss;
    // A death by signal is told as a shell tells it: SIGKILL, 9, gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace talvo::test
