// Loading and saving the setup as the File commands, the start-up and the layout view do it:
// the file dialogs, the console line of batch mode and the message boxes around the setup file
// format (setup_file.h).
#pragma once

#include <cstdint>

#include "core/context.h"

namespace talvo {

// Whether a load or save shows the file dialog first (Open, Save as) or takes setupFileName.
enum class WithDialog : bool { no = false, yes = true };

// What a load came to: loaded (or, interactively, a missing file started anew), or not. The
// numbers are the framework's OK and Cancel, as a load's result has always been numbered.
enum class LoadOutcome : std::uint16_t { loaded = 10, notLoaded = 11 };

// Loads setupFileName, or with the Open dialog the file chosen there. A file chosen in the
// dialog that cannot be read leaves the setup and its name as they were.
[[nodiscard]] LoadOutcome loadSetup(Context& ctx, WithDialog withDialog);

// Saves under setupFileName (with the dialog: Save as). Reports by message boxes; true when saved.
// A Save as that saves nothing leaves setupFileName as it was.
[[nodiscard]] bool saveSetup(Context& ctx, WithDialog withDialog);

}  // namespace talvo
