// Serving the simulated keyboard on the master side of a pseudo-terminal (kbdsim).
#pragma once

#include "device/simulated_keyboard.h"
#include "platform/clock.h"
#include "platform/pseudo_terminal.h"

namespace talvo {

// Answers what arrives until the end frame has been answered and read (with `keep`: until the
// pseudo-terminal fails). 0 after the end frame, 1 when the pseudo-terminal failed.
int serveSerial(PseudoTerminal& pty, SimulatedKeyboard& keyboard, Clock& clock, bool keep);

}  // namespace talvo
