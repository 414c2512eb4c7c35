// Serving the simulated keyboard on the master side of a pseudo-terminal (kbdsim).
#pragma once

#include "device/simulated_keyboard.h"
#include "platform/pseudo_terminal.h"

namespace talvo {

// Commands taken beside the serving (kbdsim's standard input).
class ServeCommands {
  public:
    virtual ~ServeCommands() = default;
    // What wakes the serving when commands come; nullptr once no more commands come.
    virtual const WakeUp* wakeUp() const = 0;
    // Takes what came and answers it.
    virtual void take() = 0;
    // Whether the serving waits for the commands to end after the end frame (commands piped in
    // to ask about the run); typed ones are taken only until then, unless the serving keeps on.
    virtual bool holdServing() const { return true; }
};

// Answers what arrives until the end frame has been answered and the client has closed the
// line (or a while has passed), and `commands` (when given and holding the serving) have ended;
// with `keep`, until
// the pseudo-terminal fails. A frame left unfinished when a client closes the line is dropped
// (written as BAD). 0 after the end frame, 1 when the pseudo-terminal failed.
int serveSerial(PseudoTerminal& pty, SimulatedKeyboard& keyboard, bool keep,
                ServeCommands* commands = nullptr);

}  // namespace talvo
