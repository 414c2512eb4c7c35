// How much of a macro keyboard's memory a setup's image takes: the next free place P where the
// encoding ends, counted past the end of the memory, so that a layout that does not fit
// ("Macros exceeded available space.") says by how much.
#pragma once

#include "core/keyboard_setup.h"

namespace talvo {

// P of the 2048-byte image (types 2, 4, 5) with every key and stripe-reader key encoded; the
// image fits while it is below 2048. In keypad mode the keys beside the pad count empty, and a
// Func1 toggle key takes the upper levels of the lone modifiers, as programming does.
int fullImageEnd(const KeyboardSetup& setup);

// P of the 256-word image (type 1); it fits while it is below 255.
int reducedImageEnd(const KeyboardSetup& setup);

}  // namespace talvo
