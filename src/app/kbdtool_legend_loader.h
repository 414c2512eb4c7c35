// Loads the legend sheets' library (legend_library.h) on demand: beside kbdtool, or in
// ../lib/talvo/plugins/ relative to it as installed.
#pragma once

#include <string>

#include "legend_library.h"

namespace talvo::kbdtool {

// The library, loaded on the first call; nullptr with a message when it cannot be.
[[nodiscard]] const LegendLibrary* loadLegendLibrary(std::string& error);
// The exit code of `legends` without the library: a failure where the build makes one, a
// usage error where it makes none.
int legendLibraryMissingExit();

}  // namespace talvo::kbdtool
