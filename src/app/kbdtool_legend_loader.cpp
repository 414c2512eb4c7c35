#include "kbdtool_legend_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "kbdtool_support.h"
#include "platform/environment.h"

namespace talvo::kbdtool {

const LegendLibrary* loadLegendLibrary(std::string& error) {
    static const LegendLibrary* loaded = nullptr;
    if (loaded) return loaded;
    const std::filesystem::path dir =
        std::filesystem::path(SystemEnvironment().programPath()).parent_path();
    std::string problem = "not found";
    for (const auto& candidate : {dir / kLegendLibraryFile,
                                  dir / ".." / "lib" / "talvo" / "plugins" / kLegendLibraryFile}) {
        const std::string path = candidate.lexically_normal().string();
        if (access(path.c_str(), F_OK) != 0) continue;
        // Kept loaded to the end: the drawing libraries do not expect to be unloaded.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = handle ? dlsym(handle, kLegendLibraryEntry) : nullptr;
        if (!entry) {
            const char* why = dlerror();
            problem = path + ": " + (why ? why : "cannot be loaded");
            continue;
        }
        const LegendLibrary* library = reinterpret_cast<LegendLibraryEntry>(entry)();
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
