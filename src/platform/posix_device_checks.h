// What stands in the way of opening a device on POSIX (platform/serial_devices.h), found by
// asking the system: the device node (is it there, is it a device, whose group may use it), the
// reason an open failed, and the process that holds a busy device (its lock in /proc/locks, else
// any process with it open).
#pragma once

#include <string>

#include "platform/serial_devices.h"

namespace talvo {

// Before the open: missing when nothing is at the path, not a serial device when it is no
// character device (a file, a folder); none otherwise.
DeviceCheck checkBeforeOpen(const std::string& path);
// After an open failed with `error` (an errno value).
DeviceCheck checkOpenFailure(const std::string& path, int error);
// A device that another holder has locked or opened exclusively.
DeviceCheck checkBusyDevice(const std::string& path);

// The process that holds the device: the one with a lock on it, else another one that has it
// open; 0 when none can be found.
int findDeviceHolder(const std::string& path);

// The system's words for an errno value.
std::string systemReason(int error);

}  // namespace talvo
