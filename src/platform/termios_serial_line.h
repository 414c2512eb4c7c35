// A serial device (a UART, a USB serial adapter, a pseudo-terminal) as a serial line: raw,
// with the given speed and framing, no flow control; DTR and RTS raised on request.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_devices.h"
#include "platform/serial_ports.h"

namespace talvo {

// Opens the device at `hostPath` for this program alone (see SystemSerialDevices); nullptr when
// it cannot be opened, is in use, or is not a terminal device. The device's previous settings
// are put back when the line is destroyed.
std::unique_ptr<SerialLine> openTermiosLine(const std::string& hostPath,
                                            const LineSettings& settings);

// The same with the reason when it cannot be opened; the line's waits also end once `wake` (may
// be null) is requested.
OpenedLine openTermiosDevice(const std::string& hostPath, const LineSettings& settings,
                             const StopFlag* wake);

}  // namespace talvo
