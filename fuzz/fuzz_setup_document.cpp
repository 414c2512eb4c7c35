// Any bytes as a setup document (what kbdtool build reads): reading never crashes, a document
// that is refused says why, and the document of a setup it gives reads back to the same file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/setup_file.h"
#include "setup_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupFromJson built = readSetupDocument(text);
    if (!built.errors.empty()) return 0;
    const std::string file = encodeSetupFile(built.setup);
    const SetupFromJson again = readSetupDocument(setupToJson(built.setup).dump());
    if (!again.errors.empty() || encodeSetupFile(again.setup) != file) std::abort();
    return 0;
}
