// Any bytes as a keys file, in any language: the import never crashes, every stored definition
// fits its field, and the bracket form of what was stored converts back to it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/keyboard_setup.h"
#include "core/text_file.h"
#include "keys/definition_text.h"
#include "keys/keys_file_import.h"
#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    if (size == 0) return 0;
    KeyboardSetup setup;
    setup.newSetup();
    setup.options.language = static_cast<std::uint16_t>(data[0] % 10);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto lines = splitTextLines(cp437::decodeTextFile(bytes));
    mergeKeysLines(setup, lines, [](int line, std::string_view) { return line % 7 != 0; });
    for (const KeyEntry& k : setup.grid) {
        for (const auto& d : k.definition) {
            if (d.size() > 60) std::abort();
            if (const auto bracket = definitionToBracket(d, setup.options.language)) {
                if (bracketToDefinition(*bracket, setup.options.language) != d.str()) std::abort();
            }
        }
    }
    return 0;
}
