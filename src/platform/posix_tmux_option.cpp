/*
 * Reads one tmux server option by running tmux with its output on a pipe, collecting text until
 * the pipe closes or the deadline passes. The child is waited for either way, and the text counts
 * only after end of output and exit code 0.
 */
#include "platform/tmux_option.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/posix_tmux_spawn.h"

namespace talvo {

std::optional<std::string> tmuxServerOption(std::string_view name, std::uint32_t waitMs) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    // The parent's copy of the write end is closed right after this, since read reports end of
    // file only once no writer is left.
    const pid_t pid = spawnTmux({"show-options", "-sv", std::string(name)}, out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!ended) {
        // Recomputed each round, so that partial output and interrupted calls do not stretch the
        // total wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
        } else {
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    // Killed before the wait below, which would otherwise block for as long as tmux keeps running.
    if (!ended) ::kill(pid, SIGKILL);
    if (!tmuxSucceeded(pid) || !ended) return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace talvo
