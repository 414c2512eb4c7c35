// The key definition editor's three modes, in the order Scroll Lock steps through them.
#pragma once

#include <cstdint>

namespace talvo {

enum class EditorMode : std::uint8_t {
    editing = 0,   // the editing keys edit, every other key is entered
    keyEntry = 1,  // the next key is entered, whatever it is
    special = 2,   // the next key opens the menu of keys a PC keyboard cannot deliver
};

}  // namespace talvo
