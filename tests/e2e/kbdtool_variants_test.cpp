// Store variants as a user runs them: a base with overlays, one setup per overlay, the overlay
// of a setup against its base, the sheet and the difference of a store from the same files.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

ProgramResult runKbdtool(const TempDir& dir, const std::vector<std::string>& args,
                         const std::string& input = {}) {
    return runProgram(KBDTOOL_EXE, args, dir.path(), {}, input);
}

const std::string kSample = std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD";

// A chain's base, a region laid on it and two stores, as the README's example has them.
void writeChain(const TempDir& dir) {
    std::filesystem::create_directories(dir.file("stores"));
    dir.write("base.json", R"({"keyboard": {"type": 5},
        "stripeReader": {"tracks": 2},
        "keys": [{"row": 1, "col": 1, "lower": "[F1]", "func1": "[F2]"},
                 {"row": 1, "col": 12, "lower": "[Func1]"},
                 {"row": 7, "col": 1, "lower": "STORE 0[Enter]"}]})");
    dir.write("stores/s12.json", R"({"extends": "../base.json",
        "keys": [{"row": 7, "col": 1, "lower": "STORE 12[Enter]"},
                 {"row": 1, "col": 1, "func1": null}]})");
    dir.write("stores/s13.json", R"({"extends": "../base.json",
        "keys": [{"row": 7, "col": 1, "clear": true, "func1": "13"}]})");
}

TEST(KbdtoolVariants, ABaseAndOverlaysBuildTheHandMergedSetup) {
    TempDir dir;
    writeChain(dir);
    dir.write("merged.json", R"({"keyboard": {"type": 5}, "stripeReader": {"tracks": 2},
        "keys": [{"row": 1, "col": 1, "lower": "[F1]"}, {"row": 1, "col": 12, "lower": "[Func1]"},
                 {"row": 7, "col": 1, "lower": "STORE 12[Enter]"}]})");
    ASSERT_EQ(runKbdtool(dir, {"build", "merged.json", "-o", "M.KBD"}).exitCode, 0);
    // Named with its base, and through "extends" alone.
    ProgramResult r = runKbdtool(dir, {"build", "base.json", "stores/s12.json", "-o", "A.KBD"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runKbdtool(dir, {"build", "stores/s12.json", "-o", "B.KBD"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.read("A.KBD"), dir.read("M.KBD"));
    EXPECT_EQ(dir.read("B.KBD"), dir.read("M.KBD"));

    // A fault names its document; a cycle names the documents in it; nothing is written.
    dir.write("bad.json", R"({"extends": "base.json", "keys": [{"row": 2, "col": 2,
        "lower": "[Nope]"}]})");
    dir.write("x.json", R"({"extends": "y.json"})");
    dir.write("y.json", R"({"extends": "x.json"})");
    r = runKbdtool(dir, {"build", "bad.json", "-o", "C.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kbdtool: bad.json: keys[0].lower: \"[Nope]\" holds a name in [] that names no key\n"
              "kbdtool: nothing written\n");
    r = runKbdtool(dir, {"build", "x.json", "-o", "C.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kbdtool: x.json: a cycle of bases: x.json extends y.json, which extends x.json\n"
              "kbdtool: nothing written\n");
    EXPECT_FALSE(dir.exists("C.KBD"));
}

TEST(KbdtoolVariants, EachOverlayGivesItsSetupAndAFaultyOneNone) {
    TempDir dir;
    writeChain(dir);
    std::filesystem::create_directories(dir.file("out"));
    dir.write("stores/s14.json", R"({"keys": [{"row": 9, "col": 1}]})");
    dir.write("stores/Café.json", R"({"keys": [{"row": 7, "col": 2, "lower": "x"}]})");
    ProgramResult r =
        runKbdtool(dir, {"build", "base.json", "--each", "stores/s12.json", "stores/s13.json",
                         "stores/s14.json", "stores/Café.json", "-o", "out"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kbdtool: stores/s14.json: keys[0].row: 9 is not within 1 to 7\n"
              "kbdtool: stores/s14.json: out/S14.KBD not written\n"
              "kbdtool: 1 of 4 overlays not built\n");
    // Named by the program's rules: upper case, the national letters too, and KBD.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("out")))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CAFÉ.KBD", "S12.KBD", "S13.KBD"}));
    ASSERT_EQ(runKbdtool(dir, {"build", "stores/s12.json", "-o", "ONE.KBD"}).exitCode, 0);
    EXPECT_EQ(dir.read("out/S12.KBD"), dir.read("ONE.KBD"));

    // Again: the setups exist, so that only --force replaces them.
    r = runKbdtool(dir, {"build", "base.json", "--each", "stores/s12.json", "-o", "out"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kbdtool: stores/s12.json: out/S12.KBD: exists (use --force to replace it)\n"
              "kbdtool: 1 of 1 overlays not built\n");
    r = runKbdtool(dir,
                   {"build", "base.json", "--each", "stores/s12.json", "-o", "out", "--force"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = runKbdtool(dir, {"build", "base.json", "--each", "stores/s12.json", "-o", "nowhere"});
    EXPECT_EQ(r.exitCode, 2);
}

// The overlay of every fixture against the sample gives the fixture back, and one of a store
// against its base holds only what the store changes.
TEST(KbdtoolVariants, ShowJsonBaseRoundTrips) {
    TempDir dir;
    writeChain(dir);
    const std::filesystem::path source = TALVO_SOURCE_DIR;
    std::vector<std::filesystem::path> fixtures = {kSample};
    for (const char* name : {"gen1-zero", "gen2-random", "gen3-random", "gen3-limits", "gen3-ff"})
        fixtures.push_back(source / "fuzz/corpus/setup_file" / name);
    for (const auto& fixture : fixtures) {
        const ProgramResult shown =
            runKbdtool(dir, {"show", "--json", "--base", kSample, fixture.string()});
        ASSERT_EQ(shown.exitCode, 0) << fixture << shown.err;
        dir.write("overlay.json", shown.out);
        const ProgramResult built =
            runKbdtool(dir, {"build", kSample, "overlay.json", "-o", "Y.KBD", "--force"});
        ASSERT_EQ(built.exitCode, 0) << fixture << built.err;
        ASSERT_EQ(runKbdtool(dir, {"convert", fixture.string(), "X.KBD", "--force"}).exitCode, 0);
        EXPECT_EQ(dir.read("Y.KBD"), dir.read("X.KBD")) << fixture;
    }
    ASSERT_EQ(runKbdtool(dir, {"build", "stores/s12.json", "-o", "S12.KBD"}).exitCode, 0);
    const ProgramResult r = runKbdtool(dir, {"show", "--json", "--base", "base.json", "S12.KBD"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"({
        "$schema": "urn:talvo:setup-schema:1", "version": 1,
        "keys": [{"row": 1, "column": 1, "func1": null},
                 {"row": 7, "column": 1,
                  "lower": {"text": "STORE 12[Enter]",
                            "hex": "F9 53 F9 54 F9 4F F9 52 F9 45 F9 20 F9 31 F9 32 F9 45 6E 74 65 72 F9"}}]})"));
    // Without --json there is no overlay to show.
    EXPECT_EQ(runKbdtool(dir, {"show", "--base", "base.json", "S12.KBD"}).exitCode, 2);
}

TEST(KbdtoolVariants, SheetsAndDifferencesTakeDocuments) {
    TempDir dir;
    writeChain(dir);
    ProgramResult r = runKbdtool(dir, {"diff", "base.json", "stores/s12.json"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "--- base.json\n+++ stores/s12.json\n"
              "- 1,1,2,[F2]\n"
              "- 7,1,1,STORE 0[Enter]\n+ 7,1,1,STORE 12[Enter]\n");
    // A base and its overlays on the command line are the same setup.
    r = runKbdtool(dir, {"diff", "stores/s12.json", "base.json", "stores/s12.json"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = runKbdtool(dir, {"legends", "base.json", "stores/s13.json", "-o", "s13.svg"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.read("s13.svg").rfind("<?xml", 0), 0u);
    r = runKbdtool(dir, {"legends", "stores/gone.json", "-o", "x.svg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kbdtool: stores/gone.json: not found\n");
}

}  // namespace
}  // namespace talvo::test
