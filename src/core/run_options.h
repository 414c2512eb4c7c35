// The run options, set once by the command line and read by every subsystem.
#pragma once

#include <cstdint>

#include "core/bounded_string.h"

namespace talvo {

struct RunOptions {
    bool batchMode = false;
    bool quietMode = false;
    std::int16_t waitSeconds = 15;
    bool debugLog = false;
    std::uint8_t linkPort = 1;  // 1 to 4 COM1 to COM4, 5 the keyboard interface
    BoundedString<255> keysFileName;
    std::uint8_t serialParameters = 0xE3;  // 9600 baud, no parity, 1 stop bit, 8 data bits
    bool portFromCommandLine = false;
    std::uint8_t commandLinePort = 0;  // the link the command line named; 0 for none
    // --check: the keyboard is checked against the setup instead of edited or programmed.
    bool checkMode = false;
    BoundedString<255> reportFileName;  // --report: the check's CSV report; empty for none
};

}  // namespace talvo
