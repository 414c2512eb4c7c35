// The command interpreter for the DOS shell: COMSPEC, else SHELL, else /bin/sh.
#pragma once

#include <string>
#include <vector>

#include "platform/environment.h"

namespace talvo {

class CommandInterpreter {
  public:
    virtual ~CommandInterpreter() = default;
    // Runs the interpreter interactively with an empty command line and waits for it to end;
    // false when it could not be started.
    virtual bool runShell() = 0;
};

// The host path of the interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string interpreterPath(const Environment& environment);

class SystemCommandInterpreter final : public CommandInterpreter {
  public:
    explicit SystemCommandInterpreter(const Environment& environment) : environment_(environment) {}
    bool runShell() override;

  private:
    const Environment& environment_;
};

// Test implementation: records each call.
class RecordingCommandInterpreter final : public CommandInterpreter {
  public:
    bool runShell() override {
        ++calls;
        return succeeds;
    }
    int calls = 0;
    bool succeeds = true;
};

}  // namespace talvo
