// Starting tmux as a child of the program on POSIX (platform/tmux_keys.h,
// platform/tmux_option.h): its input and errors go to /dev/null, and it gets the default signal
// handlers with none blocked, since the program's own handlers are not the child's.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace talvo {

// Starts tmux with `args` (those after its name), its output to `outputFd` (-1: /dev/null);
// the child's process id, or -1 when it could not be started.
pid_t spawnTmux(std::vector<std::string> args, int outputFd = -1);
// Waits for the child to end; true when it ended with exit code 0.
bool tmuxSucceeded(pid_t pid);

}  // namespace talvo
