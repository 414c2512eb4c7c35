// Which shared libraries kbdtool loads: the drawing libraries (cairo, Pango) only for a legend
// sheet, from talvo-legends.so beside the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

const std::string kSample = std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD";

// The libraries the dynamic loader looked up during the run (glibc's LD_DEBUG report).
std::string loaded(const TempDir& dir, const std::string& exe, const std::vector<std::string>& args,
                   int& exitCode) {
    // The loader writes this report to standard error, so the text returned also holds whatever
    // kbdtool itself prints there. That does not disturb a search for library names.
    const ProgramResult r = runProgram(exe, args, dir.path(), {{"LD_DEBUG", "libs"}});
    exitCode = r.exitCode;
    return r.err;
}

TEST(KbdtoolLibraries, OnlyLegendSheetsLoadTheDrawingLibraries) {
    TempDir dir;
    dir.write("few.json", R"({"keys": [{"row": 1, "col": 1, "lower": "[F1]"}]})");
    // The order matters: diff reads the FEW.KBD that build writes just before it.
    const std::vector<std::vector<std::string>> plain = {
        {"export", kSample},
        {"show", "--json", kSample},
        {"build", "few.json", "-o", "FEW.KBD"},
        {"diff", kSample, "FEW.KBD"},
    };
    for (const auto& args : plain) {
        int exitCode = -1;
        const std::string libs = loaded(dir, KBDTOOL_EXE, args, exitCode);
        // Allows 1 as well as 0 because diff is given two setups that differ.
        EXPECT_LE(exitCode, 1) << args[0];
        EXPECT_EQ(libs.find("libcairo"), std::string::npos) << args[0];
        EXPECT_EQ(libs.find("libpango"), std::string::npos) << args[0];
    }
    int exitCode = -1;
    // Also the counter-check for the loop above: it shows that the report does name libcairo when
    // it is loaded, so its absence there means something.
    const std::string libs =
        loaded(dir, KBDTOOL_EXE, {"legends", kSample, "-o", "s.svg"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(libs.find("libcairo"), std::string::npos);
    EXPECT_TRUE(dir.exists("s.svg"));
}

TEST(KbdtoolLibraries, WithoutTheDrawingLibraryOnlySheetsFail) {
    TempDir dir;
    // A copy alone in the temporary folder has the library neither beside it nor in
    // ../lib/talvo/plugins/, the two places the message names.
    const std::string lonely = dir.file("kbdtool");
    std::filesystem::copy_file(KBDTOOL_EXE, lonely);
    ProgramResult r = runProgram(lonely, {"legends", kSample, "-o", "s.pdf"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err,
        "kbdtool: legend sheets need talvo-legends.so beside kbdtool or in ../lib/talvo/plugins/ "
        "(not found)\n");
    EXPECT_FALSE(dir.exists("s.pdf"));
    // The same lonely copy still does its other work, so the missing library is no condition for
    // starting the program.
    r = runProgram(lonely, {"export", kSample}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace talvo::test
