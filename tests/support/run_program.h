// Runs a built executable as a user would: in a folder, with arguments and extra environment,
// capturing its standard output and error and its exit code.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talvo::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    long maxResidentKb = 0;                  // the program's peak memory
    std::vector<std::string> lines() const;  // standard output split at line ends
};

// In a forked child: moves to the folder, sets the extra environment and runs the program;
// never returns (exit code 127 when it cannot be started).
[[noreturn]] void execInChild(const std::string& executable, const std::vector<std::string>& args,
                              const std::string& workingDirectory,
                              const std::map<std::string, std::string>& environment);

// `inChild` runs in the child before the program starts (limits, signal dispositions).
ProgramResult runProgram(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory,
                         const std::map<std::string, std::string>& environment = {},
                         const std::string& input = {}, const std::function<void()>& inChild = {});

}  // namespace talvo::test
