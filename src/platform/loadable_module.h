// A library loaded while the program runs (kbdtool's legend drawing), and its entry points by
// name. A module once loaded stays loaded to the end of the process: libraries such as the
// drawing ones do not expect to be unloaded. Each system loads its own kind (posix_: dlopen).
#pragma once

#include <memory>
#include <string>

namespace talvo {

class LoadableModule {
  public:
    virtual ~LoadableModule() = default;
    // The address of the entry point `name`; nullptr when the module has none.
    virtual void* entry(const std::string& name) const = 0;
};

// Loads the module at the host path; nullptr, with the system's reason in `error`, when it
// cannot be loaded.
std::unique_ptr<LoadableModule> loadModule(const std::string& hostPath, std::string& error);

}  // namespace talvo
