// Something besides what a wait is for that ends the wait when it has news (kbdsim's commands
// beside its serial line). What the system watches in it is the business of its implementation
// (posix_wake_up.h).
#pragma once

namespace talvo {

class WakeUp {
  public:
    virtual ~WakeUp() = default;

  protected:
    WakeUp() = default;
    WakeUp(const WakeUp&) = default;
    WakeUp& operator=(const WakeUp&) = default;
};

}  // namespace talvo
