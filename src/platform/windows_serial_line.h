// Serial ports on Windows as serial lines (platform/serial_devices.h): COMn and \\.\COMn names,
// opened for this program alone, waits that a stop ends at once.
#pragma once

#include <string>

#include "platform/serial_devices.h"

namespace talvo {

// "COM7" and "com12" as \\.\COM7 and \\.\COM12 (the system opens those above COM9 only so);
// any other name as it is.
std::wstring serialDeviceName(const std::string& device);

// What an error of opening a device (GetLastError after CreateFileW) tells of it.
DeviceCheck openFailure(unsigned long error);

// Whether talvo or kbdtool (this one or another) holds the port open: its lock, which they take
// beside opening the port without sharing (some drivers, and Wine, share a port all the same).
bool portLockHeld(const std::wstring& device);

// Opens the device for this program alone (the port's lock, no sharing: a port that another
// program holds counts as busy) in `settings`; its waits also end once `wake` (may be null) is
// requested.
OpenedLine openWindowsSerialDevice(const std::string& device, const LineSettings& settings,
                                   const StopFlag* wake);

}  // namespace talvo
