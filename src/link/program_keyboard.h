// The programming sequences, one per family of keyboard types. Each reports its outcome itself:
// errors through reportError (which ends a batch run with exit code 1), progress and the
// completion box through the interactive program's services (`ui`, null in batch mode).
#pragma once

#include "core/context.h"

namespace talvo {

class ProgrammingUi;

// Type 0: key frames per key, then the option frames; refuses a layout with macro keys.
void programNoMacroKeyboard(Context& ctx, ProgrammingUi* ui);
// Type 1: the 256-word image as key frames, after the ROM version query.
void programReducedKeyboard(Context& ctx, ProgrammingUi* ui);
// Types 2, 4 and 5: the 2048-byte image as memory frames, over a serial port after the ROM
// version query or over the keyboard interface after the program-mode handshake.
void programFullKeyboard(Context& ctx, ProgrammingUi* ui);

// The sequence of the setup's keyboard type (a type above 5 counts as 2; type 3 programs
// nothing).
void programKeyboard(Context& ctx, ProgrammingUi* ui);

}  // namespace talvo
