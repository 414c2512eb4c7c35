// A setup as a JSON document and back: what show --json prints, and the setup build makes of
// it, byte for byte the file the setup came from after conversion.
#include "setup_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/setup_file.h"
#include "setup_document.h"
#include "setup_schema.h"

namespace talvo {
namespace {

using nlohmann::json;

// A setup file as kbdtool reads it: any generation, the keypad rule applied.
KeyboardSetup readFile(std::string_view bytes) {
    KeyboardSetup s;
    s.newSetup();
    s.resetGrid();
    decodeSetupFile(s, setupGenerationForSize(bytes.size()), bytes);
    s.applyKeypadRule();
    return s;
}

// The file show --json | build writes for a setup file.
std::string throughDocument(std::string_view file, std::vector<std::string>& errors) {
    const std::string text = setupToJson(readFile(file)).dump(2);
    const SetupFromJson built = readSetupDocument(text);
    errors = built.errors;
    return encodeSetupFile(built.setup);
}

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SetupJson, TheDocumentListsTheKeysThatDifferFromANewSetupInKeyOrder) {
    KeyboardSetup s;
    s.newSetup();
    s.keyAt(2, 3).keyCode = std::string("\x76\x00", 2);
    s.keyAt(1, 12).lower() = keyToken("F1");
    s.keyAt(1, 12).level(KeyLevel::func2) = keyToken("a]b");
    const json j = setupToJson(s);
    EXPECT_EQ(j.at("version"), 1);
    ASSERT_EQ(j.at("keys").size(), 2u);
    EXPECT_EQ(j["keys"][0], json::parse(R"({"row": 1, "column": 12, "keyCode": "00 00",
        "lower": {"text": "[F1]", "hex": "F9 46 31 F9"}, "func1": null,
        "func2": {"text": null, "hex": "F9 61 5D 62 F9"},
        "repeatLevels": 0, "shape": 0, "positionCode": 91})"));
    EXPECT_EQ(j["keys"][1].at("keyCode"), "76 00");
    EXPECT_EQ(j.at("stripeReader").at("separatorKey"),
              json::parse(R"({"text": "=", "hex": "F9 3D F9"})"));

    // A keypad's other keys are empty by its rule, and so not listed.
    s.options.keyboardType = KeyboardType::slatePad;
    s.applyKeypadRule();
    EXPECT_EQ(setupToJson(s).at("keys").size(), 0u);
}

TEST(SetupJson, EveryFixtureRoundTripsThroughTheSchema) {
    const std::filesystem::path source = TALVO_SOURCE_DIR;
    std::vector<std::filesystem::path> files = {source / "examples/SAMPLE.KBD"};
    for (const auto& e : std::filesystem::directory_iterator(source / "fuzz/corpus/setup_file"))
        files.push_back(e.path());
    int generations[4] = {};
    for (const auto& f : files) {
        const std::string bytes = readBytes(f);
        const SetupGeneration generation = setupGenerationForSize(bytes.size());
        if (generation == SetupGeneration::none) continue;
        ++generations[static_cast<int>(generation)];
        const json document = setupToJson(readFile(bytes));
        EXPECT_EQ(schemaErrors(document), std::vector<std::string>{}) << f;
        std::vector<std::string> errors;
        EXPECT_EQ(throughDocument(bytes, errors), encodeSetupFile(readFile(bytes))) << f;
        EXPECT_EQ(errors, std::vector<std::string>{}) << f;
    }
    EXPECT_GT(generations[1], 0);
    EXPECT_GT(generations[2], 0);
    EXPECT_GT(generations[3], 0);
}

// Setups as people make them: key names, characters and brackets, every option, shapes.
std::string randomSetupFile(std::mt19937& rng) {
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
    s.options.language = static_cast<std::uint16_t>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 8));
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
std::string randomBytesFile(std::mt19937& rng, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        const auto word = static_cast<std::uint32_t>(rng());
        for (std::size_t b = 0; b < 4 && i + b < size; ++b)
            bytes[i + b] = static_cast<char>(word >> (8 * b));
    }
    return bytes;
}

TEST(SetupJson, RandomSetupsRoundTrip) {
    std::mt19937 rng(27);
    constexpr std::size_t kSizes[] = {kGeneration1Size, kGeneration2Size, kGeneration3Size};
    for (int i = 0; i < 1000; ++i) {
        const std::string file =
            i % 2 == 0 ? randomSetupFile(rng) : randomBytesFile(rng, kSizes[(i / 2) % 3]);
        std::vector<std::string> errors;
        const std::string back = throughDocument(file, errors);
        ASSERT_EQ(errors, std::vector<std::string>{}) << "setup " << i;
        ASSERT_EQ(back, encodeSetupFile(readFile(file))) << "setup " << i;
    }
}

}  // namespace
}  // namespace talvo
