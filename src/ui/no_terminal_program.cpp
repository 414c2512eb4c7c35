// The interactive program where the build has no terminal screen to run it on (the Windows
// console's is still to come): it says so, and the start-up ends with exit code 1.
#include <cstdio>

#include "ui/interactive_program.h"

namespace talvo {

std::unique_ptr<InteractiveApplication> makeTerminalProgram(Context&, PcKeyboardBackend) {
    std::fputs("talvo: the interactive program is not in this build yet; use /B for batch mode.\n",
               stderr);
    return nullptr;
}

}  // namespace talvo
