// Loading and saving the setup as the File commands, the start-up and the layout view do it:
// the file dialogs, the console line of batch mode and the message boxes around the setup file
// format (setup_file.h).
#pragma once

#include <cstdint>

#include "core/context.h"

namespace talvo {

// Whether a load or save shows the file dialog first (Open, Save as) or takes setupFileName.
enum class WithDialog : bool { no = false, yes = true };

// Loads setupFileName, or with the Open dialog the file chosen there. Returns 10 loaded (or,
// interactively, a missing file started anew), 11 not. A file chosen in the dialog that cannot
// be read leaves the setup and its name as they were.
std::uint16_t loadSetup(Context& ctx, WithDialog withDialog);

// Saves under setupFileName (with the dialog: Save as). Reports by message boxes; true when saved.
// A Save as that saves nothing leaves setupFileName as it was.
bool saveSetup(Context& ctx, WithDialog withDialog);

}  // namespace talvo
