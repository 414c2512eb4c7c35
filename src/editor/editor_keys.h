// Where the key definition editor reads its keys: one captured key at a time (lone modifiers,
// lock keys and the keypad question included), named as a token for the editor's mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/definition_editing.h"

namespace talvo {

struct CapturedKey {
    std::uint16_t code = 0;
    std::string name;  // empty when naming it was cancelled
};

class EditorKeys {
  public:
    virtual ~EditorKeys() = default;
    // Waits for one key or one lone special press and names it for `mode`.
    virtual CapturedKey read(EditorMode mode) = 0;
    // A key a dialog handed over as the loop's first key, taken as read() takes a key (F12
    // standing in for Scroll Lock included) and named for `mode`.
    virtual CapturedKey handedOver(std::uint16_t code, EditorMode mode) = 0;
    // The Scroll Lock state now; a change switches the editor's mode.
    virtual bool scrollLock() = 0;
    // The mode indicator's second line: what switches the mode (19 characters).
    virtual std::string_view modeHint() const { return "(Scrl toggles Mode)"; }
    // Tokens this keyboard cannot deliver, offered after the Special menu's own items.
    virtual std::vector<std::string> extraSpecialTokens() const { return {}; }
};

}  // namespace talvo
