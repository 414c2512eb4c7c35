/*
 * Converts between letters or digits and their Alt key words with a scan-code table built at
 * compile time. The letter paths of both conversions read that table, while digits use a separate
 * run of codes, so the two functions must change together to stay inverses.
 */
#include "platform/key_codes.h"

#include <array>

namespace talvo {
inline namespace key_codes {
namespace {

// Scan codes of the US keyboard by ASCII character (0 where no key types it).
constexpr std::array<std::uint8_t, 128> kScan = [] {
    std::array<std::uint8_t, 128> t{};
    const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
    const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "ZXCVBNM<>?"};
    const std::uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2C};
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; rows[r][i] != 0; ++i) {
            t[static_cast<std::size_t>(rows[r][i])] = static_cast<std::uint8_t>(starts[r] + i);
            t[static_cast<std::size_t>(shifted[r][i])] = static_cast<std::uint8_t>(starts[r] + i);
        }
    }
    // Backslash stands outside the four runs: its code 2Bh falls between the grave accent's 29h
    // and Z's 2Ch.
    t['\\'] = t['|'] = 0x2B;
    t[' '] = 0x39;
    return t;
}();

}  // namespace

std::uint8_t scanCodeOf(char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 128 ? kScan[u] : 0;
}

char altKeyChar(std::uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    const int scan = keyCode >> 8;
    // Alt-digit codes run 78h to 80h for 1 to 9, then 81h for 0: 7A00h gives '3'.
    if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    for (char c = 'A'; c <= 'Z'; ++c)
        if (kScan[static_cast<std::size_t>(c)] == scan) return c;
    return 0;
}

std::uint16_t altKeyCode(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<std::uint16_t>(kScan[static_cast<std::size_t>(ch)] << 8);
    if (ch >= '1' && ch <= '9') return static_cast<std::uint16_t>((0x78 + (ch - '1')) << 8);
    if (ch == '0') return 0x8100;
    return 0;
}

}  // namespace key_codes
}  // namespace talvo
