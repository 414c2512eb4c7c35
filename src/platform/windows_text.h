// Text at the Windows system calls: UTF-8 (the program's host form) to UTF-16 and back, and the
// system's words for its error codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo::windows {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring widen(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The system's message for an error code (GetLastError), in UTF-8 without its line end:
// "Access is denied."; "error N" where the system has no words for it.
std::string errorText(std::uint32_t code);

}  // namespace talvo::windows
