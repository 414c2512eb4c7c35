/*
 * Stores a tone only once it ends; toneOn during a tone ends that one first, so both are recorded.
 */
#include "platform/speaker.h"

namespace talvo {

void RecordingSpeaker::toneOn(std::uint16_t frequencyHz) {
    if (on_) toneOff();
    on_ = true;
    frequency_ = frequencyHz;
    start_ = clock_.nowMs();
}

void RecordingSpeaker::toneOff() {
    if (!on_) return;
    on_ = false;
    tones_.push_back({frequency_, clock_.nowMs() - start_});
}

}  // namespace talvo
