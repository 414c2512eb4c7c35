// Keys copied, cut and pasted in the layout: what a copy carries (the three definitions, the key
// code and the repeat flags, never the shape) and where a paste lands on a multi-cell cap. Pure
// functions over the setup.
#pragma once

#include <array>
#include <cstdint>

#include "core/keyboard_setup.h"

namespace talvo {

struct CopiedKey {
    KeyCodeText keyCode;
    std::array<DefinitionText, 3> definition;
    std::uint8_t repeatLevels = 0;
};

// The key of the cap at (row, column): its origin, or the cell itself when its joins disagree.
CopiedKey copyKey(const KeyboardSetup& setup, int row, int column);

// Pastes onto the cap at (row, column) as Del clears it: every cell of the cap is cleared and
// its origin takes the copy. A cell whose joins disagree takes nothing, as Del clears nothing
// there. Returns the key number of the origin, 0 when nothing was pasted.
int pasteKey(KeyboardSetup& setup, int row, int column, const CopiedKey& key);

}  // namespace talvo
