/*
 * Splits what a descriptor delivers into lines: each take() polls with a zero timeout, reads at
 * most one buffer and keeps an unfinished line in partial_ for the next call.
 */
#include "platform/posix_line_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace talvo {

std::unique_ptr<LineInput> LineInput::standardInput() {
    return std::make_unique<PosixLineInput>(STDIN_FILENO);
}

PosixLineInput::PosixLineInput(int fd) : fd_(fd), wake_(fd) {
    terminal_ = ::isatty(fd) == 1;
    // Reading a terminal from the background would by default stop the process with SIGTTIN, so
    // such input counts as ended.
    if (terminal_ && ::tcgetpgrp(fd) != ::getpgrp()) ended_ = true;
}

std::vector<std::string> PosixLineInput::take() {
    std::vector<std::string> lines;
    if (ended_) return lines;
    pollfd p{fd_, POLLIN, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return lines;
    char buffer[4096];
    ssize_t n = 0;
    do {
        n = ::read(fd_, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    // A read error ends the input as end of file does; a last line without a newline is still
    // handed out.
    if (n <= 0) {
        ended_ = true;
        if (!partial_.empty()) lines.push_back(std::move(partial_));
        partial_.clear();
        return lines;
    }
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
            if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
            lines.push_back(std::move(partial_));
            partial_.clear();
        } else {
            partial_.push_back(buffer[i]);
        }
    }
    return lines;
}

}  // namespace talvo
