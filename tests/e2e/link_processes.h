// Running the built programs for the link tests: a child process with its own environment
// and folder, its standard output read through a pipe, never waited for without a limit.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::test {

class ChildProcess {
  public:
    // Starts `argv` in `folder` with the variables of `env` added to this process's own; its
    // standard input is /dev/null, or with `input` a pipe that writeInput fills.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& folder,
                 bool input = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, or nullopt after `timeoutMs` or at its end.
    std::optional<std::string> readLine(int timeoutMs);
    // Waits up to `timeoutMs` for the exit (reading the output on the way); the exit code, or
    // nullopt when it is still running.
    std::optional<int> wait(int timeoutMs);
    void kill();
    // Writes to the standard input pipe; closing it ends the child's input.
    void writeInput(std::string_view text);
    void closeInput();
    // Everything read from standard output so far.
    const std::string& output() const { return out_; }

  private:
    bool readSome(int timeoutMs);
    pid_t pid_ = -1;
    int fd_ = -1;
    int in_ = -1;
    std::string out_;
    std::size_t consumed_ = 0;
    std::optional<int> code_;
};

// Runs a program to its end (killing it after `timeoutMs`); exit code (-1 when killed) and
// standard output.
struct RunResult {
    int code;
    std::string out;
};
RunResult runProgram(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env, const std::string& folder,
                     int timeoutMs = 60000);

}  // namespace talvo::test
