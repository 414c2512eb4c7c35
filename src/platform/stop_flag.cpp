#include "platform/stop_flag.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"

namespace talvo {

StopFlag::StopFlag() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
}

StopFlag::~StopFlag() {
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
}

void StopFlag::request(int signal) noexcept {
    int none = 0;
    if (signal != 0) signal_.compare_exchange_strong(none, signal, std::memory_order_acq_rel);
    if (requested_.exchange(true, std::memory_order_acq_rel)) return;
    // The byte is never read: the pipe stays readable, waking every later wait at once.
    if (writeFd_ >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(writeFd_, &byte, 1);
        errno = savedErrno;
    }
}

bool StopFlag::waitMs(std::uint32_t ms) const {
    if (requested()) return true;
    if (readFd_ < 0) {
        // No descriptor to sleep on (out of descriptors): sleep in slices and look between.
        RealClock clock;
        for (std::uint32_t left = ms; left > 0 && !requested();) {
            const std::uint32_t slice = left < 50 ? left : 50;
            clock.delayMs(slice);
            if (ms != kWaitForever) left -= slice;
        }
        return requested();
    }
    pollfd p{readFd_, POLLIN, 0};
    const int timeout = ms == kWaitForever ? -1 : static_cast<int>(ms);
    while (::poll(&p, 1, timeout) < 0 && errno == EINTR) {
        if (requested()) return true;
    }
    return requested();
}

}  // namespace talvo
