// Setup files for tests of the JSON forms: read as kbdtool reads them, made at random as
// people make them, or any bytes of the three sizes.
#pragma once

#include <random>
#include <string>
#include <string_view>

#include "core/setup_file.h"

namespace talvo {

// A setup file as kbdtool reads it: any generation, the keypad rule applied.
inline KeyboardSetup readFile(std::string_view bytes) {
    KeyboardSetup s;
    s.newSetup();
    s.resetGrid();
    decodeSetupFile(s, setupGenerationForSize(bytes.size()), bytes);
    s.applyKeypadRule();
    return s;
}

// Setups as people make them: key names, characters and brackets, every option, shapes.
inline std::string randomSetupFile(std::mt19937& rng) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(rng); };
    static const char* const kTokens[] = {"F1",    "Enter", "Pad 5", "[",   "a",     "A",
                                          "1",     "=",     "]",     "Tab", "AltF3", "#E",
                                          "Func1", "xyz",   "\xE9",  " ",   "Delay", "\x10"};
    auto definition = [&] {
        std::string d;
        const int tokens = pick(0, 12);
        for (int t = 0; t < tokens; ++t)
            d += std::string(1, '\xF9') + kTokens[pick(0, std::size(kTokens) - 1)];
        if (tokens > 0 && pick(0, 3) != 0) d += '\xF9';
        return d.substr(0, 60);
    };
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = keyboardTypeOf(static_cast<std::uint16_t>(pick(0, 5)));
    s.options.keyClick = static_cast<std::uint16_t>(pick(0, 1));
    s.options.language =
        languageOfNumber(static_cast<std::uint16_t>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 8)));
    s.options.macroPlayDelay = std::to_string(pick(0, 255));
    s.options.keyDelayTime = std::to_string(pick(0, 255));
    s.msr.tracks = static_cast<std::uint16_t>(pick(0, 255));
    s.msr.options = static_cast<std::uint16_t>(pick(0, 15));
    s.msr.dataPlayDelay = std::to_string(pick(0, 255));
    for (DefinitionText* d :
         {&s.msr.headerKey, &s.msr.separatorKey, &s.msr.interTrackKey, &s.msr.trailerKey})
        *d = definition();
    for (KeyEntry& k : s.grid) {
        if (pick(0, 2) == 0) continue;
        for (DefinitionText& d : k.definition)
            d = pick(0, 1) ? definition() : std::string();
        std::string code;
        for (int b = pick(0, 2); b > 0; --b)
            code += static_cast<char>(pick(0, 255));
        k.keyCode = code;
        k.repeatLevels = static_cast<std::uint8_t>(pick(0, 7));
        k.shape = static_cast<std::uint8_t>(pick(0, 4) == 0 ? pick(0, 60) : 0);
        if (pick(0, 9) == 0) k.positionCode = static_cast<std::uint8_t>(pick(0, 255));
    }
    return encodeSetupFile(s);
}

// Any bytes of the three sizes: whatever a reader can make of a file.
inline std::string randomBytesFile(std::mt19937& rng, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        const auto word = static_cast<std::uint32_t>(rng());
        for (std::size_t b = 0; b < 4 && i + b < size; ++b)
            bytes[i + b] = static_cast<char>(word >> (8 * b));
    }
    return bytes;
}

}  // namespace talvo
