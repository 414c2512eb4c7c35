// What a port is, in words of its own: what stands in the way of opening it, or what its
// keyboard answered when asked for its ROM version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/serial_devices.h"

namespace talvo {

// "ready", "missing", "no permission (join the group dialout)", "not a serial device",
// "busy (in use by PID 1234)", "cannot be opened (reason)".
std::string deviceText(const DeviceCheck& check);
// A word for scripts: "ready", "missing", "no-permission", "not-serial", "busy", "error".
std::string_view deviceState(const DeviceCheck& check);

// The answer to the version query: "keyboard ROM version N", or "no answer".
std::string probeText(std::optional<int> romVersion);
std::string_view probeState(std::optional<int> romVersion);

}  // namespace talvo
