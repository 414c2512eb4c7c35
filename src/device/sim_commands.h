// The commands the simulated keyboard takes from its user (kbdsim's standard input), one line
// each, each answered with one line:
//   press ROW COL [LEVEL]  what the key types at the level (lower, func1 or func2, or 1 to 3;
//                          lower by default), in the keys file's bracket form, "(nothing)"
//                          for a key that types nothing
//   type ROW COL [LEVEL]   the key is pressed: its keystrokes go to the PC; answered as press
//   swipe                  the test card is swiped: the stripe reader's keystrokes go to the PC;
//                          answered with what was typed
//   pad                    the pad table: "0=R,C 1=R,C ... Enter=R,C Esc=R,C", a key defined
//                          as a keypad key marked "(pad)", an entry no key fills as "-"
//   help                   the commands
// A line that is no command is answered "error: " and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_language.h"
#include "device/keyboard_firmware.h"
#include "device/keyboard_typing.h"

namespace talvo {

struct SimCommandResult {
    std::string answer;                 // CP437, without a line end; empty for a blank line
    std::vector<TimedKeystroke> typed;  // what the keyboard types into the PC
};

// Runs one command on the keyboard's memory; `layout` is the PC's national keyboard layout.
SimCommandResult runSimCommand(std::string_view line, const KeyboardMemory& memory,
                               KeyboardLanguage layout);

}  // namespace talvo
