// Error reporting and the speaker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/context.h"

namespace talvo {

// Error codes of reportError, by the numbers the messages have always had.
enum class ErrorCode : std::uint8_t {
    ownText = 0,  // the caller's text
    setKey = 5,
    keyProgramming = 6,
    communication = 8,
    macrosExceeded = 12,
    comPort = 16,
};

// Ends the program with an exit code; thrown by the batch form of reportError and caught by
// main, so that everything is restored and flushed on the way out.
struct ProgramExit {
    int code;
    std::string message = {};  // what reportError reported, as the console shows it
};

// The text of an error code (for code 8 the variant of the current mode).
std::string errorText(ErrorCode code, bool batchMode);

// Batch mode: console lines (unless quiet), a 300 Hz beep, exit code 1 (never returns).
// Interactive mode: the beep and a message box with OK and Cancel; returns the button chosen.
Answer reportError(Context& ctx, ErrorCode code, std::string_view text = {});

// Sounds the speaker at `frequencyHz` for `ms` milliseconds.
void beep(Context& ctx, std::uint16_t frequencyHz, std::uint16_t ms);

}  // namespace talvo
