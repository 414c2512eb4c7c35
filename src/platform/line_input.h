// Lines from an input that other input is served beside (kbdsim's commands on its standard
// input): the caller waits on its wake-up, then takes what came, without ever blocking on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wake_up.h"

namespace talvo {

class LineInput {
  public:
    // The process's standard input. A terminal of which the process is not in the foreground
    // (a job started with &) gives no lines: it counts as ended from the start.
    static std::unique_ptr<LineInput> standardInput();

    virtual ~LineInput() = default;
    // Whether the lines come from a terminal (a person typing) rather than a pipe or a file.
    virtual bool fromTerminal() const = 0;
    // What to wait on for more; nullptr once the input has ended.
    virtual const WakeUp* wakeUp() const = 0;
    virtual bool ended() const = 0;
    // Reads what is there (nothing when nothing is); the whole lines it completes, without
    // their line ends. At the end an unfinished last line counts as whole.
    virtual std::vector<std::string> take() = 0;
};

}  // namespace talvo
