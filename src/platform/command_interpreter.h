// The command interpreter for the DOS shell: COMSPEC, else SHELL, else /bin/sh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace talvo {

class CommandInterpreter {
  public:
    virtual ~CommandInterpreter() = default;
    // Runs the interpreter interactively with an empty command line and waits for it to end;
    // false when it could not be started.
    [[nodiscard]] virtual bool runShell() = 0;
};

// The host path of the interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string interpreterPath(const Environment& environment);

// The real interpreter. SIGTERM or SIGHUP while it runs is passed on to the shell's process
// group, and once the shell has gone the program ends by that signal; a shell still there
// `graceMs` later gets SIGHUP (an interactive shell ignores SIGTERM), and then SIGKILL.
class SystemCommandInterpreter final : public CommandInterpreter {
  public:
    static constexpr std::uint32_t kGraceMs = 500;

    explicit SystemCommandInterpreter(const Environment& environment,
                                      std::uint32_t graceMs = kGraceMs)
        : environment_(environment), graceMs_(graceMs) {}
    [[nodiscard]] bool runShell() override;

  private:
    const Environment& environment_;
    // How long a shell that was asked to end may take (Windows ends the console's programs
    // itself).
    [[maybe_unused]] std::uint32_t graceMs_;
};

// Test implementation: records each call.
class RecordingCommandInterpreter final : public CommandInterpreter {
  public:
    [[nodiscard]] bool runShell() override {
        ++calls;
        return succeeds;
    }
    int calls = 0;
    bool succeeds = true;
};

}  // namespace talvo
