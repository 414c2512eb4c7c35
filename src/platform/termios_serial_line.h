// A serial device (a UART, a USB serial adapter, a pseudo-terminal) as a serial line: raw,
// with the given speed and framing, no flow control; DTR and RTS raised on request.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_ports.h"

namespace talvo {

// Opens the device at `hostPath`; nullptr when it cannot be opened or is not a terminal
// device. The device's previous settings are put back when the line is destroyed.
std::unique_ptr<SerialLine> openTermiosLine(const std::string& hostPath,
                                            const LineSettings& settings);

}  // namespace talvo
