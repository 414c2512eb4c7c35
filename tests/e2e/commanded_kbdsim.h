// kbdsim reading commands from a pipe, for the end-to-end tests that ask it what keys type and
// have it type them: its pseudo-terminal's path read from its first line, each command
// answered with one line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "link_processes.h"
#include "support/temp_dir.h"

namespace talvo::test {

struct CommandedKbdsim {
    CommandedKbdsim(const TempDir& dir, std::vector<std::string> args,
                    const std::map<std::string, std::string>& env = {})
        : process(
              [&] {
                  args.insert(args.begin(), KBDSIM_EXE);
                  return args;
              }(),
              env, dir.path(), true) {
        path = process.readLine(10000).value_or("");
    }
    std::string ask(const std::string& command, int timeoutMs = 10000) {
        process.writeInput(command + "\n");
        return process.readLine(timeoutMs).value_or("(no answer)");
    }
    ChildProcess process;
    std::string path;
};

}  // namespace talvo::test
