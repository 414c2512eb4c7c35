// Any bytes as a keys file, in any language: reading never depends on how the bytes arrive, the
// import never crashes, every stored definition fits its field, and the bracket form of what
// was stored converts back to it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/text_file.h"
#include "keys/definition_text.h"
#include "keys/keys_file_import.h"

namespace {

std::vector<std::string> readLines(std::string_view bytes, std::size_t chunk) {
    using namespace talvo;
    TextEncodingProbe probe;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        probe.feed(bytes.substr(at, chunk));
    TextLineSplitter splitter(probe.result());
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        if (!splitter.feed(bytes.substr(at, chunk))) break;
    splitter.finish();
    std::vector<std::string> lines;
    while (auto line = splitter.take()) {
        if (line->size() > kMaxTextLine) std::abort();
        lines.push_back(std::move(*line));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    if (size < 2) return 0;
    KeyboardSetup setup;
    setup.newSetup();
    setup.options.language = languageOfNumber(static_cast<std::uint16_t>(data[0] % 10));
    const std::size_t chunk = 1 + data[1] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto lines = readLines(bytes, bytes.size() + 1);
    if (readLines(bytes, chunk) != lines) std::abort();
    const auto check = [](const KeyboardSetup& s) {
        for (const KeyEntry& k : s.grid) {
            for (const auto& d : k.definition) {
                if (d.size() > 60) std::abort();
                // Whatever a keys file stores has a bracket form that gives it back.
                const auto bracket = definitionToBracket(d, s.options.language);
                if (!bracket || bracketToDefinition(*bracket, s.options.language) != d.str())
                    std::abort();
            }
        }
    };
    KeyboardSetup pasted = setup;
    // Whether a merge stopped does not matter here, only that what it stored is sound.
    (void)mergeKeysLines(
        setup, lines, [](int line, std::string_view) { return line % 7 != 0; },
        [](int, std::string_view) {});
    check(setup);
    // The same bytes pasted into the layout onto some key: a definition alone goes there.
    const auto pastedLines = pastedKeysLines(bytes, 1 + data[1] % kRows, 1 + data[0] % kColumns);
    (void)mergeKeysLines(
        pasted, pastedLines, [](int, std::string_view) { return true; },
        [](int, std::string_view) {});
    check(pasted);
    return 0;
}
