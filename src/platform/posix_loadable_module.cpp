/*
 * Loads a shared library and looks up its symbols by name; a symbol not found gives null.
 */
#include <dlfcn.h>

#include "platform/loadable_module.h"

namespace talvo {
namespace {

class PosixModule final : public LoadableModule {
  public:
    explicit PosixModule(void* handle) : handle_(handle) {}
    // Not closed: it stays loaded to the end.
    void* entry(const std::string& name) const override { return ::dlsym(handle_, name.c_str()); }

  private:
    void* handle_;
};

}  // namespace

std::unique_ptr<LoadableModule> loadModule(const std::string& hostPath, std::string& error) {
    // RTLD_NOW resolves the functions here, so a missing one fails the load with a message rather
    // than a later call; RTLD_LOCAL keeps the module's symbols from libraries loaded afterwards.
    void* handle = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "cannot be loaded";
        return nullptr;
    }
    return std::make_unique<PosixModule>(handle);
}

}  // namespace talvo
