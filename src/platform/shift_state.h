// The two shift-flag bytes of the PC keyboard as one value, and the sources that report them
// apart from the key input itself (the Linux console, an input-event device).
#pragma once

#include <cstdint>

namespace talvo {

struct ShiftState {
    std::uint8_t flags = 0;   // 0040h:0017h
    std::uint8_t flags2 = 0;  // 0040h:0018h
    bool operator==(const ShiftState&) const = default;
};

// A wait on a source that gives no wake-up of its own looks at it this often.
inline constexpr std::uint32_t kShiftPollMs = 20;
// A lock key seen pressed shows as held for at least this long, so that a capture that looks
// at the flags after a wake-up sees even a quick tap; a source that never reports the release
// (the console) shows it this long.
inline constexpr std::uint32_t kLockKeyShowMs = 100;

class ShiftStateSource {
  public:
    virtual ~ShiftStateSource() = default;
    // The state now.
    virtual ShiftState read() = 0;
};

}  // namespace talvo
