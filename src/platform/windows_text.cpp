/*
 * Converts text between UTF-8 and UTF-16 and puts system error codes into words. Both conversions
 * ask the system twice: once for the length, once to fill a string of just that size. errorText
 * reads the system's UTF-16 message and hands it to narrow.
 */
#include "platform/windows_text.h"

#include <windows.h>

namespace talvo::windows {

std::wstring widen(std::string_view utf8) {
    // A length of 0 makes the system call fail, so empty text is answered before it.
    if (utf8.empty()) return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

std::string errorText(std::uint32_t code) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text),
        0, nullptr);
    std::wstring words = n > 0 && text ? std::wstring(text, n) : std::wstring();
    // The system allocated this buffer; it is freed once the words are copied out.
    if (text) ::LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    // Also reached when the message held nothing but line ends and spaces.
    if (words.empty()) return "error " + std::to_string(code);
    return narrow(words);
}

}  // namespace talvo::windows
