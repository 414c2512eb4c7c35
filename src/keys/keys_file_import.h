// The ASCII keys file of /I=: lines "row,col,level,text" with the text in bracket form.
#pragma once

#include "core/context.h"

namespace talvo {

// Merges the file named by keysFileName into the setup's definitions, reporting every bad line.
// False when the file could not be opened or the user stopped the import.
bool ImportKeysFile(Context& ctx);

}  // namespace talvo
