/*
 * Finds the legend library on disk, loads it and obtains its LegendLibrary table through one
 * exported entry function. The table is accepted only when its types value equals the one built
 * into kbdtool, and it is then remembered for later calls. A caller that gets nullptr prints the
 * error text and takes its exit code from legendLibraryMissingExit.
 */
#include "kbdtool_legend_loader.h"

#include <filesystem>
#include <system_error>

#include "kbdtool_support.h"
#include "platform/environment.h"
#include "platform/loadable_module.h"

namespace talvo::kbdtool {

const LegendLibrary* loadLegendLibrary(std::string& error) {
    static const LegendLibrary* loaded = nullptr;
    if (loaded) return loaded;
    const std::filesystem::path dir =
        std::filesystem::path(SystemEnvironment().programPath()).parent_path();
    // Holds the latest reason only. A file that was found but could not be used replaces "not
    // found", and a later candidate that does not exist leaves that reason standing.
    std::string problem = "not found";
    for (const auto& candidate : {dir / kLegendLibraryFile,
                                  dir / ".." / "lib" / "talvo" / "plugins" / kLegendLibraryFile}) {
        const std::string path = candidate.lexically_normal().string();
        // With an error code, exists() returns false instead of throwing, so an unreadable
        // directory counts as a missing file.
        std::error_code missing;
        if (!std::filesystem::exists(candidate, missing)) continue;
        std::string why;
        // Kept loaded to the end, as every module is.
        const std::unique_ptr<LoadableModule> module = loadModule(path, why);
        void* entry = module ? module->entry(kLegendLibraryEntry) : nullptr;
        if (!entry) {
            problem = path + ": " +
                      (module ? "undefined symbol: " + std::string(kLegendLibraryEntry) : why);
            continue;
        }
        const LegendLibrary* library = reinterpret_cast<LegendLibraryEntry>(entry)();
        // Compared before the table's functions are used, since they exchange C++ types that both
        // sides must lay out alike. A mismatch moves on to the next directory.
        if (!(library->types == LegendLibraryTypes{})) {
            problem = path + ": made for another kbdtool";
            continue;
        }
        return loaded = library;
    }
    error = std::string("legend sheets need ") + kLegendLibraryFile +
            " beside kbdtool or in ../lib/talvo/plugins/ (" + problem + ")";
    return nullptr;
}

int legendLibraryMissingExit() {
    return kExitFailure;
}

}  // namespace talvo::kbdtool
