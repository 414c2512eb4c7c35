// Lines from a file descriptor that other input is served beside (kbdsim's commands on its
// standard input): the caller waits until the descriptor is readable, then takes what came,
// without ever blocking on it.
#pragma once

#include <string>
#include <vector>

namespace talvo {

class LineInput {
  public:
    // A terminal of which the process is not in the foreground (a job started with &) gives
    // no lines: it counts as ended from the start.
    explicit LineInput(int fd);

    // Whether the lines come from a terminal (a person typing) rather than a pipe or a file.
    bool fromTerminal() const { return terminal_; }

    // The descriptor to wait on; -1 once the input has ended.
    int fd() const { return ended_ ? -1 : fd_; }
    bool ended() const { return ended_; }
    // Reads what is there (nothing when nothing is); the whole lines it completes, without
    // their line ends. At the end an unfinished last line counts as whole.
    std::vector<std::string> take();

  private:
    int fd_;
    bool ended_ = false;
    bool terminal_ = false;
    std::string partial_;
};

}  // namespace talvo
