// The PC speaker: a tone on at a frequency, and off again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace talvo {

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void toneOn(std::uint16_t frequencyHz) = 0;
    virtual void toneOff() = 0;
};

// The best backend this machine has: the Linux console tone when the controlling terminal is a
// virtual console, else the PC-speaker input device when it is writable, else the terminal bell
// on the controlling terminal (never into redirected output), else silence.
std::unique_ptr<Speaker> makeSystemSpeaker();

// Test speaker: records every tone with its duration, measured on the given clock.
class RecordingSpeaker final : public Speaker {
  public:
    struct Tone {
        std::uint16_t frequencyHz;
        std::uint64_t durationMs;
        bool operator==(const Tone&) const = default;
    };
    explicit RecordingSpeaker(Clock& clock) : clock_(clock) {}
    void toneOn(std::uint16_t frequencyHz) override;
    void toneOff() override;
    const std::vector<Tone>& tones() const { return tones_; }
    void clear() { tones_.clear(); }

  private:
    Clock& clock_;
    std::vector<Tone> tones_;
    bool on_ = false;
    std::uint16_t frequency_ = 0;
    std::uint64_t start_ = 0;
};

}  // namespace talvo
