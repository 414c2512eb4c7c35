/*
 * Reads environment variables, keeping unset apart from empty, and finds the running executable
 * through /proc.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace talvo {

std::optional<std::string> SystemEnvironment::get(std::string_view name) const {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::string SystemEnvironment::programPath() const {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the returned length bounds the string.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace talvo
