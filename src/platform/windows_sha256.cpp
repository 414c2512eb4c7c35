// SHA-256 through the system's cryptography (CNG). The algorithm's provider is opened once for
// the program; each digest is a hash object of its own, so threads may digest at once.
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <stdexcept>

#include "platform/sha256.h"

namespace talvo {
namespace {

BCRYPT_ALG_HANDLE provider() {
    static const BCRYPT_ALG_HANDLE algorithm = [] {
        BCRYPT_ALG_HANDLE a = nullptr;
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&a, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            a = nullptr;
        return a;
    }();
    return algorithm;
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) {
    Sha256Digest digest{};
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = provider() &&
              BCRYPT_SUCCESS(::BCryptCreateHash(provider(), &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes at most 4 GB at a time.
    while (ok && !bytes.empty()) {
        const ULONG chunk =
            bytes.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(bytes.size());
        ok = BCRYPT_SUCCESS(::BCryptHashData(
            hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), chunk, 0));
        bytes.remove_prefix(chunk);
    }
    ok = ok && BCRYPT_SUCCESS(
                   ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    if (hash) ::BCryptDestroyHash(hash);
    // Every Windows since Vista has the algorithm: a failure here is the system's own fault, and
    // a digest that is not the file's must never reach a record.
    if (!ok) throw std::runtime_error("the system's SHA-256 failed");
    return digest;
}

}  // namespace talvo
