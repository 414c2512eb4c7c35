// The interactive program where the build has no terminal screen to run it on (the Windows
// console's is still to come): it says so, and the start-up ends with exit code 1; so does the
// check of a keyboard.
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
    std::fputs("talvo: the check of a keyboard is not in this build yet.\n", stderr);
    return 1;
}

}  // namespace talvo
