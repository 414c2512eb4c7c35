// Names of captured keys for the key definition editor: the grey keypad keys by their fixed
// names, the numeric-keypad keys after the keypad question (except in Editing mode), every
// other key and pseudo-keystroke by its key name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/definition_editing.h"
#include "editor/keypad_question.h"

namespace talvo {

// A key as the capture read it, with the name it is entered as.
struct CapturedKey {
    std::uint16_t code = 0;
    std::string name;  // empty when naming it was cancelled
};

// A numeric-keypad key: its scan code, its name when it follows Num Lock, and its name when it
// is always its function.
struct KeypadKey {
    std::uint8_t scan;
    std::string_view numLockName;
    std::string_view functionName;
};

// The keypad key of a scan code; nullptr for any other key.
const KeypadKey* keypadKey(std::uint8_t scan);

// The fixed name of a grey keypad key word (star, minus, plus, slash, Enter); empty otherwise.
std::string_view greyKeyName(std::uint16_t code);

// The name a captured code is entered as in `mode`; empty when the keypad question was left
// without a choice.
std::string nameCapturedKey(std::uint16_t code, EditorMode mode,
                            const KeypadQuestion& ask = askKeypadBehaviour);

}  // namespace talvo
