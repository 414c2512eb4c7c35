// Loading and saving the setup as the File commands, the start-up and the layout view do it:
// the file dialogs, the console line of batch mode and the message boxes around the setup file
// format (setup_file.h).
#pragma once

#include <cstdint>

#include "core/context.h"

namespace talvo {

// Loads setupFileName (after the Open dialog when withDialog). Returns 10 loaded, 11 not.
std::uint16_t loadSetup(Context& ctx, bool withDialog);

// Saves under setupFileName (withDialog: Save as). Reports by message boxes; true when saved.
bool saveSetup(Context& ctx, bool withDialog);

}  // namespace talvo
