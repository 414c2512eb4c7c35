/*
 * Works out, before a frame is sent, whether a setup can be programmed over a link and how many
 * frames and pauses a unit takes. Both entry points clamp a copy of the setup and then switch on
 * how its keyboard type is programmed, so the two switches have to agree. Planning does not look
 * for macros or overflow: whyNotProgrammable must have returned an empty string first.
 */
#include "rollout/unit_plan.h"

#include "core/keyboard_type.h"
#include "link/full_image.h"
#include "link/no_macro_frames.h"
#include "link/reduced_image.h"

namespace talvo {
namespace {

// Serial: 1 ms after each byte and 10 ms before the answer.
constexpr int kKeyFrameMs = 7 + 10;
constexpr int kMemoryFrameMs = 4 + 10;
constexpr int kVersionQueryMs = 1 + 10;
// Keyboard interface: a flush pass, four 1 ms pauses and 5 ms; the echo comes on top.
constexpr int kKeyboardFrameMs = 10 + 4 + 5;
// The pause after the option frames of a keyboard without macros.
constexpr int kNoMacroEndMs = 200;
// Keyboard interface: the pause before the typematic restore of a batch run.
constexpr int kKeyboardEndMs = 600;

KeyboardSetup clamped(const KeyboardSetup& setup) {
    KeyboardSetup s = setup;
    s.clampKeyboardType();
    return s;
}

}  // namespace

// With 100 frames of 14 ms and 11 ms at the start, msLeft(0) is 1411 and msLeft(60) is 560. A
// count beyond the plan gives 0, not a negative time.
std::int64_t UnitPlan::msLeft(int sent) const {
    const int left = frames > sent ? frames - sent : 0;
    return static_cast<std::int64_t>(left) * frameMs + (sent == 0 ? startMs : 0) +
           (left > 0 ? endMs : 0);
}

std::string whyNotProgrammable(const KeyboardSetup& setup, bool keyboardInterface) {
    KeyboardSetup s = clamped(setup);
    switch (keyboardTypeTraits(s.options.keyboardType).programming) {
        case Programming::none:
            return "keyboard type 3 (Reserved) is not programmed";
        case Programming::keyFrames:
            if (keyboardInterface)
                return "a No Macros keyboard is programmed over a serial port only";
            // Zero means that no key holds a macro; any other value is the number of a key that
            // does.
            if (const int n = firstMacroKey(s)) {
                const KeyPosition p = keyPosition(n);
                return "Layout contains MACROS !! (key " + std::to_string(p.row) + "," +
                       std::to_string(p.column) + "; a No Macros keyboard takes one key each)";
            }
            return {};
        case Programming::reducedImage:
            if (keyboardInterface)
                return "a Reduced Macros keyboard is programmed over a serial port only";
            // Built only to learn whether it fits; planUnit builds the image again for its length.
            if (buildReducedImage(s).overflow) return "Macros exceeded available space.";
            return {};
        case Programming::fullImage:
            if (buildFullImage(s).overflow) return "Macros exceeded available space.";
            return {};
    }
    return {};
}

UnitPlan planUnit(const KeyboardSetup& setup, bool keyboardInterface) {
    KeyboardSetup s = clamped(setup);
    UnitPlan plan;
    plan.keyboardInterface = keyboardInterface;
    switch (keyboardTypeTraits(s.options.keyboardType).programming) {
        case Programming::none:
            break;
        case Programming::keyFrames:
            plan.frames = kKeyCount + static_cast<int>(noMacroOptionFrames(s).size());
            plan.frameMs = kKeyFrameMs;
            plan.endMs = kNoMacroEndMs;
            break;
        case Programming::reducedImage:
            // A reduced image goes out with the 17 ms of a key frame: a `next` of 300 makes 301
            // frames and 5117 ms.
            plan.frames = buildReducedImage(s).next + 1;
            plan.frameMs = kKeyFrameMs;
            plan.startMs = kVersionQueryMs;
            break;
        case Programming::fullImage:
            plan.frames = buildFullImage(s).next + 1;
            plan.frameMs = keyboardInterface ? kKeyboardFrameMs : kMemoryFrameMs;
            // Only the serial plan has the version query before its frames; the keyboard interface
            // has a pause after them instead.
            if (keyboardInterface) {
                plan.endMs = kKeyboardEndMs;
            } else {
                plan.startMs = kVersionQueryMs;
            }
            break;
    }
    return plan;
}

}  // namespace talvo
