/*
 * Puts the outcome of a device check or of a ROM version query into words, each in two forms: a
 * sentence for people, which may carry details, and a fixed word for scripts. The functions keep
 * no state.
 */
#include "rollout/port_words.h"

namespace talvo {

std::string deviceText(const DeviceCheck& c) {
    switch (c.problem) {
        case DeviceProblem::none:
            return "ready";
        case DeviceProblem::missing:
            return "missing";
        case DeviceProblem::noPermission:
            if (c.group.empty()) return "no permission";
            // Joining helps only where the group itself has access, so the advice depends on
            // groupMayUse.
            if (c.groupMayUse) return "no permission (join the group " + c.group + ")";
            return "no permission (owned by the group " + c.group + ", which may not use it)";
        case DeviceProblem::notSerial:
            return "not a serial device";
        case DeviceProblem::busy:
            // A holder that is not known shows as a PID of 0 or less and is left out.
            if (c.holderPid > 0) return "busy (in use by PID " + std::to_string(c.holderPid) + ")";
            return "busy";
        case DeviceProblem::other:
            return "cannot be opened (" + c.reason + ")";
    }
    // Reached only by a value outside the enumeration; each named case returns above.
    return {};
}

std::string_view deviceState(const DeviceCheck& c) {
    switch (c.problem) {
        case DeviceProblem::none:
            return "ready";
        case DeviceProblem::missing:
            return "missing";
        case DeviceProblem::noPermission:
            return "no-permission";
        case DeviceProblem::notSerial:
            return "not-serial";
        case DeviceProblem::busy:
            return "busy";
        case DeviceProblem::other:
            return "error";
    }
    return {};
}

std::string probeText(std::optional<int> romVersion) {
    // Version 0 is an answer too: the test is for a value being present, not for its being
    // nonzero.
    if (!romVersion) return "no answer";
    return "keyboard ROM version " + std::to_string(*romVersion);
}

std::string_view probeState(std::optional<int> romVersion) {
    return romVersion ? "keyboard" : "no-answer";
}

}  // namespace talvo
