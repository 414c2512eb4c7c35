// A wake-up on POSIX: a descriptor that becomes readable when there is news.
#pragma once

#include "platform/wake_up.h"

namespace talvo {

class PosixWakeUp final : public WakeUp {
  public:
    explicit PosixWakeUp(int fd) : fd_(fd) {}
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The descriptor of a wake-up; -1 for none, or for one that is not POSIX's.
inline int wakeUpFd(const WakeUp* wake) {
    const auto* posix = dynamic_cast<const PosixWakeUp*>(wake);
    return posix ? posix->fd() : -1;
}

}  // namespace talvo
