/*
 * Stands between a unit's run and the real line or PC keyboard, and recognises frames from the
 * traffic alone: by their first byte on a serial line, by commands with delay 0 on the keyboard
 * interface. The frame count is the caller's atomic; the other state has no lock and belongs to
 * the port's thread. Call startUnit before each unit, or the last one's figures carry over.
 */
#include "rollout/watched_link.h"

#include "link/frames.h"

namespace talvo {
namespace {

// A wait for a key is sliced so that a stop ends it within a slice.
constexpr std::uint32_t kKeySliceMs = 100;
// The typematic command that gives the PC keyboard its normal repeat back.
constexpr std::uint8_t kRestoreRate = 10;
constexpr std::uint8_t kRestoreDelay = 1;
constexpr std::uint8_t kVersionBase = 0xA4;

}  // namespace

void WatchedLine::startUnit(std::optional<int> romVersion) {
    frames_.store(0, std::memory_order_relaxed);
    romVersion_ = romVersion;
}

bool WatchedLine::send(std::uint8_t byte) {
    if (stop_.requested()) return false;
    // Bytes inside a frame are not examined, since data may equal a start byte.
    if (frameBytesLeft_ == 0) {
        // A byte at a frame's start tells what follows.
        versionAsked_ = byte == static_cast<std::uint8_t>(kVersionQuery);
        // The start byte counts too: 7 falls to 6 once it is out, and the seventh byte completes
        // the frame.
        if (byte == static_cast<std::uint8_t>(kKeyFrameStart)) frameBytesLeft_ = 7;
        if (byte == static_cast<std::uint8_t>(kMemoryFrameStart)) frameBytesLeft_ = 4;
    }
    if (!line_.send(byte)) {
        frameBytesLeft_ = 0;
        return false;
    }
    if (frameBytesLeft_ > 0 && --frameBytesLeft_ == 0)
        frames_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::optional<std::uint8_t> WatchedLine::receive(std::uint32_t timeoutMs) {
    if (stop_.requested()) return std::nullopt;
    const std::optional<std::uint8_t> b = line_.receive(timeoutMs);
    if (versionAsked_ && b) {
        // The cast wraps, so one comparison checks both ends: 0xA7 gives 3, 0xA3 gives 255 and is
        // ignored.
        const int version = static_cast<std::uint8_t>(*b - kVersionBase);
        if (version <= 9) romVersion_ = version;
    }
    // Cleared after a timeout too, so that a later byte is not taken for the version.
    versionAsked_ = false;
    return b;
}

std::optional<std::uint8_t> WatchedLine::receiveNow() {
    if (stop_.requested()) return std::nullopt;
    return line_.receiveNow();
}

bool WatchedPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    for (;;) {
        if (stop_.requested()) return false;
        const std::uint32_t slice = timeoutMs > kKeySliceMs ? kKeySliceMs : timeoutMs;
        if (keyboard_.waitForKey(slice)) return !stop_.requested();
        // A wait of 250 ms runs as 100, 100 and 50; an endless one is not counted down.
        if (timeoutMs != kWaitForever) timeoutMs -= slice;
        if (timeoutMs == 0) return false;
    }
}

void WatchedPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    const bool restore = rate == kRestoreRate && delay == kRestoreDelay;
    if (stop_.requested() && !restore) return;
    keyboard_.setTypematic(rate, delay);
    // The restore command has delay 1, so it does not count towards a frame.
    if (delay == 0 && ++values_ == 5) {
        values_ = 0;
        frames_.fetch_add(1, std::memory_order_relaxed);
    }
}

void WatchedPcKeyboard::startUnit() {
    // Values left from a frame cut off would complete the next unit's first frame too early.
    values_ = 0;
    frames_.store(0, std::memory_order_relaxed);
}

}  // namespace talvo
