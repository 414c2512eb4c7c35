// Any bytes as a setup file: decoding must never crash, and whatever decodes encodes and
// decodes back to the same file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Every size is tried as each generation would read it, so that small inputs reach every
    // decoder: the input is padded or cut to the generation's size.
    constexpr std::pair<SetupGeneration, std::size_t> kGenerations[] = {
        {SetupGeneration::first, kGeneration1Size},
        {SetupGeneration::second, kGeneration2Size},
        {SetupGeneration::third, kGeneration3Size}};
    for (const auto& [generation, want] : kGenerations) {
        std::string file(bytes.substr(0, want));
        file.resize(want, '\0');
        KeyboardSetup setup;
        setup.newSetup();
        setup.resetGrid();
        decodeSetupFile(setup, generation, file);
        setup.applyKeypadRule();
        const std::string first = encodeSetupFile(setup);
        KeyboardSetup again;
        again.resetGrid();
        decodeSetupFile(again, SetupGeneration::third, first);
        again.keypadMode = setup.keypadMode;
        again.applyKeypadRule();
        if (encodeSetupFile(again) != first) std::abort();
    }
    return 0;
}
