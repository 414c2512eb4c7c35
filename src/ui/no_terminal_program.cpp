// The interactive program and the check where the build has no terminal screen to run them on
// (the Windows console's is still to come): they say so, and end with exit code 1.
#include <cstdio>

#include "ui/check_program.h"
#include "ui/interactive_program.h"

namespace talvo {

std::unique_ptr<InteractiveApplication> makeTerminalProgram(Context&, PcKeyboardBackend) {
    std::fputs("talvo: the interactive program is not in this build yet; use /B for batch mode.\n",
               stderr);
    return nullptr;
}

int runTerminalCheck(Context&, PcKeyboardBackend) {
    std::fputs("talvo: the check is not in this build yet.\n", stderr);
    return 1;
}

}  // namespace talvo
