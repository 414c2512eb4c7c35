// Any bytes as a base and an overlay (split at the first zero byte): laying the one on the other
// never crashes, and a setup it gives is checked without a crash and read back from its document
// to the same file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/setup_file.h"
#include "link/setup_check.h"
#include "setup_json.h"
#include "setup_overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto zero = bytes.find('\0');
    const ParsedDocument base = parseSetupDocument(bytes.substr(0, zero));
    const ParsedDocument overlay =
        parseSetupDocument(zero == std::string_view::npos ? "{}" : bytes.substr(zero + 1));
    const SetupFromDocuments built = buildFromDocuments({&base, &overlay});
    if (built.faults.size() > kMaxDocumentErrors) std::abort();
    for (const DocumentFault& f : built.faults)
        if (f.document > 1) std::abort();
    if (!built.faults.empty()) return 0;
    checkSetup(built.setup, {}, nullptr);
    const SetupFromJson again = readSetupDocument(setupToJson(built.setup).dump());
    if (!again.errors.empty() || encodeSetupFile(again.setup) != encodeSetupFile(built.setup)) {
        std::abort();
    }
    return 0;
}
