/*
 * Splits addresses, data and key bytes into the characters or 4-bit values a frame carries; the
 * values keyboardFrameValues() gives are those expectedEcho() turns into the text to compare.
 */
#include "link/frames.h"

namespace talvo {
namespace {

char nibbleDigit(unsigned v) {
    // The mask lets callers pass a whole byte: 3Ah gives '3', then ':'.
    return static_cast<char>('0' + (v & 0x0F));
}

}  // namespace

std::string keyFrameBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    std::string f(1, kKeyFrameStart);
    for (std::uint8_t x : {a, b, c}) {
        f += nibbleDigit(static_cast<unsigned>(x) >> 4);
        f += nibbleDigit(x);
    }
    return f;
}

std::string serialMemoryFrameBytes(std::uint16_t address, std::uint8_t data) {
    // Address 2047 (07FFh) becomes FFh, then 7 * 2 = 0Eh.
    return {kMemoryFrameStart, static_cast<char>(address & 0xFF),
            static_cast<char>(((address >> 8) & 0xFF) * 2), static_cast<char>(data)};
}

// Address bits above 11 are dropped. Address 2047 with data FFh gives 15, 15, 15, 15, 7, echoed as
// "ffff7".
std::array<std::uint8_t, 5> keyboardFrameValues(std::uint16_t address, std::uint8_t data) {
    auto nib = [](unsigned v) { return static_cast<std::uint8_t>(v & 0x0F); };
    return {nib(data >> 4u), nib(data), nib(address >> 4u), nib(address), nib(address >> 8u)};
}

std::string expectedEcho(const std::array<std::uint8_t, 5>& values) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t v : values)
        s += kHex[v & 0x0F];
    return s;
}

}  // namespace talvo
