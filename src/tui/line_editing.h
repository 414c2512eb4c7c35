// The editing rules of a one-line text field as a pure step: a key applied to the text, the
// cursor and the selection. Typed characters replace the selection, insert or overwrite at the
// cursor, and are refused past the field's length or where the validator refuses the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/event.h"
#include "tui/validator.h"

namespace talvo::tui {

struct LineText {
    std::string text;
    int cursor = 0;
    int selStart = 0;
    int selEnd = 0;  // selStart < selEnd: a selection
    bool overwrite = false;
};

enum class LineKey {
    ignored,  // not an editing key: the key goes on to the field's owner
    edited,   // text, cursor or selection may have changed
};

// Applies one key. Ins toggles `overwrite`; Ctrl-Y clears the line.
LineKey editLine(LineText& line, const KeyData& key, std::size_t maxLen,
                 const Validator* validator);

// Puts `text` at the cursor (replacing the selection) as typing it would, character by
// character, stopping at the first character refused.
void typeText(LineText& line, std::string_view text, std::size_t maxLen,
              const Validator* validator);

}  // namespace talvo::tui
