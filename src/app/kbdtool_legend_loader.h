// Loads the legend sheets' library (legend_library.h) on demand: beside kbdtool, or in
// ../lib/talvo/plugins/ relative to it as installed.
#pragma once

#include <string>

#include "legend_library.h"

namespace talvo::kbdtool {

// The library, loaded on the first call; nullptr with a message when it cannot be.
[[nodiscard]] const LegendLibrary* loadLegendLibrary(std::string& error);

}  // namespace talvo::kbdtool
