// The SHA-256 digest of some bytes (the setup file's, in the records of a rollout), from the
// system's own or a well-kept library: nettle on Linux (nettle_sha256.cpp), the system's
// cryptography on Windows (windows_sha256.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);
// The digest in lower-case hexadecimal, 64 characters.
std::string sha256Hex(std::string_view bytes);

}  // namespace talvo
