#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/posix_wake_up.h"
#include "platform/stop_flag.h"

namespace talvo {

// A pipe: the request writes a byte that is never read, so the pipe stays readable and wakes
// every later wait at once.
struct StopFlag::Waker {
    Waker(int read, int write) : readFd(read), writeFd(write), wake(read) {}
    int readFd;
    int writeFd;
    PosixWakeUp wake;
};

StopFlag::StopFlag() {
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
    waker_ = std::make_unique<Waker>(fds[0], fds[1]);
}

StopFlag::~StopFlag() {
    if (waker_->readFd >= 0) ::close(waker_->readFd);
    if (waker_->writeFd >= 0) ::close(waker_->writeFd);
}

void StopFlag::request(int signal) noexcept {
    int none = 0;
    if (signal != 0) signal_.compare_exchange_strong(none, signal, std::memory_order_acq_rel);
    if (requested_.exchange(true, std::memory_order_acq_rel)) return;
    if (waker_->writeFd >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(waker_->writeFd, &byte, 1);
        errno = savedErrno;
    }
}

bool StopFlag::waitMs(std::uint32_t ms) const {
    if (requested()) return true;
    if (waker_->readFd < 0) {
        // No descriptor to sleep on (out of descriptors): sleep in slices and look between.
        RealClock clock;
        for (std::uint32_t left = ms; left > 0 && !requested();) {
            const std::uint32_t slice = left < 50 ? left : 50;
            clock.delayMs(slice);
            if (ms != kWaitForever) left -= slice;
        }
        return requested();
    }
    pollfd p{waker_->readFd, POLLIN, 0};
    const int timeout = ms == kWaitForever ? -1 : static_cast<int>(ms);
    while (::poll(&p, 1, timeout) < 0 && errno == EINTR) {
        if (requested()) return true;
    }
    return requested();
}

const WakeUp* StopFlag::wakeUp() const {
    return waker_->readFd >= 0 ? &waker_->wake : nullptr;
}

}  // namespace talvo
