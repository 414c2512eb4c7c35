/*
 * Copying and pasting both resolve the given cell to its cap's origin, so starting from a partner
 * cell reads or writes the same entry as starting from the origin.
 */
#include "layout/key_copy.h"

#include "core/key_shape.h"
#include "layout/layout_cursor.h"

namespace talvo {

CopiedKey copyKey(const KeyboardSetup& setup, int row, int column) {
    const Cursor origin = snapToOrigin(setup, {row, column});
    const KeyEntry& k = setup.keyAt(origin.row, origin.column);
    return {k.keyCode, k.definition, k.repeatLevels};
}

int pasteKey(KeyboardSetup& setup, int row, int column, const CopiedKey& key) {
    if (keyShape(setup, row, column) == kShapeInconsistent) return 0;
    const Cursor origin = snapToOrigin(setup, {row, column});
    // Must come before the writes below, since it clears the origin too and would wipe what was
    // just pasted.
    clearKeyCap(setup, row, column);
    KeyEntry& k = setup.keyAt(origin.row, origin.column);
    k.keyCode = key.keyCode;
    k.definition = key.definition;
    k.repeatLevels = key.repeatLevels;
    return keyNumber(origin.row, origin.column);
}

}  // namespace talvo
