/*
 * Types bytes into a tmux pane by running send-keys with each byte as a two-digit hex argument,
 * then waits for that child's exit code.
 */
#include "platform/tmux_keys.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix_tmux_spawn.h"

namespace talvo {

bool typeIntoTmuxPane(std::string_view pane, std::string_view bytes) {
    if (bytes.empty()) return true;
    std::vector<std::string> args = {"send-keys", "-t", std::string(pane), "-H"};
    for (char c : bytes) {
        char hex[3];
        // Without the cast, a signed char holding 0xE9 would format as ffffffe9, which the buffer
        // cuts to ff.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        args.emplace_back(hex);
    }
    const pid_t pid = spawnTmux(std::move(args));
    return pid >= 0 && tmuxSucceeded(pid);
}

}  // namespace talvo
