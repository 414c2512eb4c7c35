/*
 * Each digest byte becomes two digits, high half first, so 0x0A gives "0a" and leading zeros stay.
 */
#include "platform/sha256.h"

namespace talvo {

std::string sha256Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const std::uint8_t b : sha256(bytes)) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

}  // namespace talvo
