// Lines from a file descriptor (platform/line_input.h).
#pragma once

#include "platform/line_input.h"
#include "platform/posix_wake_up.h"

namespace talvo {

class PosixLineInput final : public LineInput {
  public:
    // A terminal of which the process is not in the foreground gives no lines.
    explicit PosixLineInput(int fd);

    bool fromTerminal() const override { return terminal_; }
    const WakeUp* wakeUp() const override { return ended_ ? nullptr : &wake_; }
    bool ended() const override { return ended_; }
    std::vector<std::string> take() override;

  private:
    int fd_;
    PosixWakeUp wake_;
    bool ended_ = false;
    bool terminal_ = false;
    std::string partial_;
};

}  // namespace talvo
