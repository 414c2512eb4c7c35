// The legend sheets' library where the build has none (the Windows build has neither cairo nor
// Pango): `legends` says where sheets are made.
#include "kbdtool_legend_loader.h"
#include "kbdtool_support.h"

namespace talvo::kbdtool {

const LegendLibrary* loadLegendLibrary(std::string& error) {
    error = "legend sheets are made with the Linux build of kbdtool";
    return nullptr;
}

int legendLibraryMissingExit() {
    return kExitUsage;
}

}  // namespace talvo::kbdtool
