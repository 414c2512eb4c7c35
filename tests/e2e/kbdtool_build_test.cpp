// kbdtool build as a user runs it: a setup from the JSON that show --json prints, or from a
// document of a few hand-written fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

// The input becomes the program's standard input, which build reads when its file argument is "-".
ProgramResult runKbdtool(const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& input = {}) {
    return runProgram(KBDTOOL_EXE, args, dir.path(), {}, input);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, on
// which the JSON parser then throws.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes two ways from the same fixture, show --json piped into build and a plain convert, and
// wants the same bytes from both. The fixture itself is not the yardstick, convert's output is.
TEST(KbdtoolBuild, ShowJsonIntoBuildGivesTheConvertedFileOfEveryGeneration) {
    const std::filesystem::path source = TALVO_SOURCE_DIR;
    std::vector<std::filesystem::path> fixtures = {source / "examples/SAMPLE.KBD"};
    for (const char* name : {"gen1-zero", "gen2-random", "gen3-random", "gen3-limits", "gen3-ff"})
        fixtures.push_back(source / "fuzz/corpus/setup_file" / name);
    TempDir dir;
    for (const auto& fixture : fixtures) {
        const ProgramResult shown = runKbdtool(dir, {"show", "--json", fixture.string()});
        ASSERT_EQ(shown.exitCode, 0) << fixture << shown.err;
        // Y.KBD is written again for each fixture, so without --force the second pass would be
        // refused because the file exists. The same goes for X.KBD below.
        const ProgramResult built =
            runKbdtool(dir, {"build", "-", "-o", "Y.KBD", "--force"}, shown.out);
        ASSERT_EQ(built.exitCode, 0) << fixture << built.err;
        ASSERT_EQ(runKbdtool(dir, {"convert", fixture.string(), "X.KBD", "--force"}).exitCode, 0);
        EXPECT_EQ(dir.read("Y.KBD"), dir.read("X.KBD")) << fixture;
    }
}

TEST(KbdtoolBuild, TheDocumentNamesItsSchemaByItsId) {
    TempDir dir;
    const ProgramResult shown =
        runKbdtool(dir, {"show", "--json", std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD"});
    const auto j = nlohmann::json::parse(shown.out);
    EXPECT_EQ(j.at("version"), 1);
    // The same on every machine, wherever kbdtool and its schema are.
    const auto schema =
        nlohmann::json::parse(fileText(std::string(TALVO_SOURCE_DIR) + "/docs/setup.schema.json"));
    // Compares with the $id read from the schema in the source tree, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(j.at("$schema"), schema.at("$id"));
}

TEST(KbdtoolBuild, AHandWrittenDocumentAndAFaultyOne) {
    TempDir dir;
    // One key and a keyboard type are enough for a document; the other fields may be left out. The
    // brackets in "[F1]" mark the name of a key, as opposed to the characters themselves.
    dir.write("few.json",
              R"({"keyboard": {"type": 5}, "keys": [{"row": 1, "col": 1, "lower": "[F1]"}]})");
    ProgramResult r = runKbdtool(dir, {"build", "few.json", "-o", "FEW.KBD"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runKbdtool(dir, {"show", "FEW.KBD"});
    EXPECT_NE(r.out.find("keyboard type     5 ORVEK-E/Cherry"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Lower  [F1]"), std::string::npos) << r.out;

    // The same command as the first build, which succeeded because FEW.KBD was not there yet. Now
    // it is, and without --force it has to stay.
    r = runKbdtool(dir, {"build", "few.json", "-o", "FEW.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("FEW.KBD: exists (use --force to replace it)"), std::string::npos);

    // The index in the message counts from 0, so the faulty fourth entry is keys[3]. The three
    // before it are valid although they define no text.
    const std::string bad = R"({"keys": [{"row": 1, "col": 1}, {"row": 1, "col": 2},
        {"row": 1, "col": 3}, {"row": 9, "col": 1}]})";
    r = runKbdtool(dir, {"build", "-", "-o", "BAD.KBD"}, bad);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kbdtool: standard input: keys[3].row: 9 is not within 1 to 7\n"
              "kbdtool: nothing written\n");
    // Every fault up to 20, then how many more.
    std::string keys = R"({"row": 1, "col": 1, "lower": "[Nope]"})";
    // Makes 25 faults in all: the unknown name in keys[0] and the row in keys[1] to keys[24]. The
    // first 20 reach keys[19], which leaves the "5 more faults" expected below.
    for (int i = 0; i < 24; ++i)
        keys += R"(, {"row": 9, "col": 1})";
    r = runKbdtool(dir, {"build", "-", "-o", "BAD.KBD"}, R"({"keys": [)" + keys + "]}");
    EXPECT_EQ(r.exitCode, 1);
    // Position 0 pins the start of the output, so the faults must come in the order of the
    // document with nothing printed ahead of them.
    EXPECT_EQ(r.err.find("kbdtool: standard input: keys[0].lower: \"[Nope]\" holds a name in [] "
                         "that names no key\n"
                         "kbdtool: standard input: keys[1].row: 9 is not within 1 to 7\n"),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("kbdtool: standard input: keys[19].row: 9 is not within 1 to 7\n"
                         "kbdtool: 5 more faults\n"
                         "kbdtool: nothing written\n"),
              std::string::npos)
        << r.err;
    // Both faulty builds above named BAD.KBD as their output, so its absence shows that a refused
    // build leaves no file, not even a partial one.
    EXPECT_FALSE(dir.exists("BAD.KBD"));
    // A document that is missing ends like a faulty one, with exit code 1 and nothing written.
    r = runKbdtool(dir, {"build", "none.json", "-o", "BAD.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kbdtool: none.json: not found\nkbdtool: nothing written\n");
}

}  // namespace
}  // namespace talvo::test
