/*
 * Fetches environment variables and the program's own path as UTF-16 and hands them back narrowed,
 * retrying with a larger buffer until the text fits.
 */
#include <windows.h>

#include "platform/environment.h"
#include "platform/windows_text.h"

namespace talvo {

std::optional<std::string> SystemEnvironment::get(std::string_view name) const {
    const std::wstring wide = windows::widen(name);
    std::wstring value(256, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n =
            ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) {
            // An empty variable also gives 0; only the error code, cleared before the call, tells
            // it from an unset one.
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (n < value.size()) {
            value.resize(n);
            return windows::narrow(value);
        }
        value.resize(n);  // the size it needs, with its terminating zero
    }
}

std::string SystemEnvironment::programPath() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return windows::narrow(path);
        }
        // A cut-off path reports just the buffer's size, not the length needed, so the buffer
        // doubles: 260, 520, 1040.
        path.resize(path.size() * 2);
    }
}

}  // namespace talvo
