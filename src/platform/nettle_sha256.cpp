/*
 * Hashes the whole input in one pass with Nettle, in a context that lives for one call.
 */
#include <nettle/sha2.h>

#include "platform/sha256.h"

namespace talvo {

Sha256Digest sha256(std::string_view bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Sha256Digest digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    return digest;
}

}  // namespace talvo
