// What programming one unit with a setup takes, known before the first frame: whether the setup
// can be programmed at all, how many frames go out, and the pauses the protocol mandates, from
// which the time left of a unit follows.
#pragma once

#include <cstdint>
#include <string>

#include "core/keyboard_setup.h"

namespace talvo {

struct UnitPlan {
    int frames = 0;   // key and memory frames
    int frameMs = 0;  // the pauses of one frame
    int startMs = 0;  // the pauses before the first frame (the version query)
    int endMs = 0;    // the pauses after the last frame
    bool keyboardInterface = false;

    // The pauses still ahead once `sent` frames have gone out.
    std::int64_t msLeft(int sent) const;
};

// Why the setup (its type clamped as a run clamps it) cannot be programmed over the link,
// in words for the user; empty when it can. A run would send nothing: a reserved type, a
// layout with macros on a keyboard without them, macros beyond the memory, or the keyboard
// interface for a type that is programmed over a serial port only.
std::string whyNotProgrammable(const KeyboardSetup& setup, bool keyboardInterface);

// The plan of a setup that can be programmed.
UnitPlan planUnit(const KeyboardSetup& setup, bool keyboardInterface);

}  // namespace talvo
