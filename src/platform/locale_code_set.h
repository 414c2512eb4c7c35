// The code set typed bytes come in, as the user's locale names it (LC_ALL, LC_CTYPE, LANG). In a
// UTF-8 locale, and where the locale tells nothing (C, POSIX, or one that is not installed), the
// terminal is taken to send UTF-8; otherwise each byte above 7Fh is a character of the locale's
// code set.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talvo {

struct InputCodeSet {
    bool utf8 = true;
    // Outside UTF-8: the character of each byte 80h to FFh; 0 where the code set has none (a
    // byte that only starts or ends a character of a multi-byte code set).
    std::array<char32_t, 128> highBytes{};

    char32_t character(unsigned char byte) const {
        return byte < 0x80 ? byte : highBytes[static_cast<std::size_t>(byte - 0x80)];
    }
};

// Whether a code-set name (as nl_langinfo(CODESET) gives it) is UTF-8, or says nothing beyond
// ASCII, so that the terminal is taken to send UTF-8.
bool takenAsUtf8(std::string_view codeSetName);

// The code set of the locale the environment names for LC_CTYPE, or of `localeName`.
InputCodeSet localeInputCodeSet(const char* localeName = "");

}  // namespace talvo
