// The part of the process's endings (platform/process_signals.h) that the Windows console
// needs: a console that has gone ends the program as closing its window does.
#include "platform/process_signals.h"
#include "platform/windows_terminal.h"

namespace talvo {

void endByHangUp() {
    endConsoleProgram();
}

}  // namespace talvo
