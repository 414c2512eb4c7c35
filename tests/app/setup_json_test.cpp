// A setup as a JSON document and back: what show --json prints, and the setup build makes of
// it, byte for byte the file the setup came from after conversion.
#include "setup_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/setup_file.h"
#include "keys/setup_text.h"
#include "random_setups.h"
#include "setup_document.h"
#include "setup_schema.h"

namespace talvo {
namespace {

using nlohmann::json;

// The file show --json | build writes for a setup file.
std::string throughDocument(std::string_view file, std::vector<std::string>& errors) {
    // readFile has converted the setup and applied the keypad rule before the document is made, so
    // callers compare with a file encoded after the same steps.
    const std::string text = setupToJson(readFile(file)).dump(2);
    const SetupFromJson built = readSetupDocument(text);
    errors = built.errors;
    // A file is returned even where there were errors; the caller has to check the list as well.
    return encodeSetupFile(built.setup);
}

std::string readBytes(const std::filesystem::path& p) {
    // Binary mode, because a converted line end would change the bytes and the size, and the size
    // decides the generation.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SetupJson, TheDocumentListsTheKeysThatDifferFromANewSetupInKeyOrder) {
    KeyboardSetup s;
    s.newSetup();
    // The length is given because the second byte is zero, where a plain C string would end.
    s.keyAt(2, 3).keyCode = std::string("\x76\x00", 2);
    s.keyAt(1, 12).lower() = keyToken("F1");
    s.keyAt(1, 12).level(KeyLevel::func2) = keyToken("a]b");
    const json j = setupToJson(s);
    EXPECT_EQ(j.at("version"), 1);
    // Asserted before the indexing, which does not check its range on a const json value.
    ASSERT_EQ(j.at("keys").size(), 2u);
    // Key 1,12 comes first although it was set after key 2,3. The definition a]b has no text form,
    // so its text is null and the hex alone carries it.
    EXPECT_EQ(j["keys"][0], json::parse(R"({"row": 1, "column": 12, "keyCode": "00 00",
        "lower": {"text": "[F1]", "hex": "F9 46 31 F9"}, "func1": null,
        "func2": {"text": null, "hex": "F9 61 5D 62 F9"},
        "repeatLevels": 0, "shape": 0, "positionCode": 91})"));
    EXPECT_EQ(j["keys"][1].at("keyCode"), "76 00");
    EXPECT_EQ(j.at("stripeReader").at("separatorKey"),
              json::parse(R"({"text": "=", "hex": "F9 3D F9"})"));

    // A keypad's other keys are empty by its rule, and so not listed.
    s.options.keyboardType = KeyboardType::slatePad;
    // Setting the type does not empty anything by itself; this call clears the two keys set above.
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
        // A file whose size belongs to no generation is passed over and not counted.
        if (generation == SetupGeneration::none) continue;
        ++generations[static_cast<int>(generation)];
        const json document = setupToJson(readFile(bytes));
        EXPECT_EQ(schemaErrors(document), std::vector<std::string>{}) << f;
        std::vector<std::string> errors;
        // Compared with the file encoded again and not with its own bytes, since reading an older
        // generation converts it.
        EXPECT_EQ(throughDocument(bytes, errors), encodeSetupFile(readFile(bytes))) << f;
        EXPECT_EQ(errors, std::vector<std::string>{}) << f;
    }
    // Without these counts the test would also pass if a generation had no file in the folder.
    EXPECT_GT(generations[1], 0);
    EXPECT_GT(generations[2], 0);
    EXPECT_GT(generations[3], 0);
}

// A language byte without a table names no language: the file, its text and its document keep
// the number as it is, and a document gives it back.
TEST(SetupJson, ALanguageWithoutATableKeepsItsNumber) {
    KeyboardSetup s;
    s.newSetup();
    for (const int number : {9, 200, 255}) {
        s.options.language = languageOfNumber(static_cast<std::uint16_t>(number));
        const std::string file = encodeSetupFile(s);
        // The cast keeps a byte above 127 from turning negative where char is signed: 200 would be
        // read as -56.
        EXPECT_EQ(static_cast<unsigned char>(
                      file[kOptionRecords.language * kRecordSize + kOptionByte.offset]),
                  number);
        const KeyboardSetup back = readFile(file);
        EXPECT_EQ(languageNumber(back.options.language), number);
        EXPECT_EQ(optionFields(back)[4].line,
                  "language          " + std::to_string(number) + " unknown");
        const json document = setupToJson(back);
        EXPECT_EQ(document["keyboard"]["language"], number);
        EXPECT_EQ(document["keyboard"]["languageName"], "unknown");
        EXPECT_EQ(schemaErrors(document), std::vector<std::string>{}) << number;
        std::vector<std::string> errors;
        // The file was written by encodeSetupFile itself, so here it has to come back unchanged.
        EXPECT_EQ(throughDocument(file, errors), file) << number;
        EXPECT_EQ(errors, std::vector<std::string>{}) << number;
    }
}

TEST(SetupJson, RandomSetupsRoundTrip) {
    // A fixed seed repeats the generator's sequence on every run, so the number of a failing setup
    // can be used to find it again.
    std::mt19937 rng(27);
    constexpr std::size_t kSizes[] = {kGeneration1Size, kGeneration2Size, kGeneration3Size};
    for (int i = 0; i < 1000; ++i) {
        // Even rounds take a setup as people make them, odd ones raw bytes. Halving i first lets
        // the odd rounds go through the sizes in turn: 1, 3, 5 and 7 give the indices 0, 1, 2 and
        // 0.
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
