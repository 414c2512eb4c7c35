/*
 * Stands in for serial devices using a table of refusals and a table of line makers; open runs
 * check first and makes a line only when that passes.
 */
#include "platform/serial_devices.h"

namespace talvo {

OpenedLine FakeSerialDevices::open(const std::string& path, const LineSettings&, const StopFlag*) {
    OpenedLine result;
    result.check = check(path);
    if (result.check.ok()) result.line = makers_.at(path)();
    return result;
}

DeviceCheck FakeSerialDevices::check(const std::string& path) {
    // Looked up first, so a refusal wins over a maker added for the same path.
    if (const auto r = refused_.find(path); r != refused_.end()) return r->second;
    if (makers_.count(path)) return {};
    return DeviceCheck::of(DeviceProblem::missing);
}

}  // namespace talvo
