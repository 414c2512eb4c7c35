// The batch program as a user runs it: console lines, exit codes, LASTFILE.DAT.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/strings.h"
#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

using Lines = std::vector<std::string>;

// Read in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, which the caller has to check for.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(TALVO_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TalvoBatch, UsageTextAndVersionLine) {
    TempDir dir;
    const std::string usage = golden("usage.txt");
    ASSERT_FALSE(usage.empty());
    // Unknown switches such as /KB and /x bring up the usage text as well, and it wins over the
    // setup name and /B around it.
    for (const char* p : {"/?", "?", "/KB", "/x", "--help", "-h", "--HELP"}) {
        const ProgramResult r = runTalvo(dir, {"SETUP", p, "/B"});
        EXPECT_EQ(r.exitCode, 0) << p;
        EXPECT_EQ(r.out, usage) << p;
    }
    const ProgramResult v = runTalvo(dir, {"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, "TALVO V3.41 Keyboard Programming Utility 1985-1996\n");
    // Both end the run at once: no setup named, none remembered.
    EXPECT_FALSE(dir.exists("LASTFILE.DAT"));
    EXPECT_FALSE(dir.exists("--HELP.KBD"));
}

// No keyboard type or port line appears between the setup name and "Programming ok.". The
// lower-case arguments also show that names are put in upper case and switches work in either
// case.
TEST(TalvoBatch, ReservedTypeProgramsNothing) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::reserved);
    const ProgramResult r = runTalvo(dir, {"setup", "/b"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines(), withBanner({"Setup file is SETUP.KBD", "", "Programming ok.", ""}));
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "SETUP.KBD\r\n");
}

TEST(TalvoBatch, QuietModePrintsNothing) {
    TempDir dir;
    writeSetup(dir, "x.kbd", KeyboardType::reserved);
    const ProgramResult r = runTalvo(dir, {"x.kbd", "/b", "/q=7"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // Without output, the exit code is what tells a failed run from a good one.
    const ProgramResult missing = runTalvo(dir, {"gone", "/B", "/Q"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
}

TEST(TalvoBatch, MissingAndUnreadableSetupFiles) {
    TempDir dir;
    ProgramResult r = runTalvo(dir, {"NOPE", "/B"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(), withBanner({"NOPE.KBD not found !! ", "",
                                     "Setup file not found or file read error !!", ""}));
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "NOPE.KBD\r\n");  // recorded even so

    // The file exists but cannot be read as a setup, so the "not found" line is missing and only
    // the general message remains.
    dir.write("BAD.KBD", std::string(3865, '\0'));
    r = runTalvo(dir, {"BAD", "/B"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(), withBanner({"", "Setup file not found or file read error !!", ""}));
}

TEST(TalvoBatch, SetupNameFromLastFile) {
    TempDir dir;
    ProgramResult r = runTalvo(dir, {"/B"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines()[4], "ORVEK.KBD not found !! ");
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "ORVEK.KBD\r\n");

    writeSetup(dir, "Remembered.kbd", KeyboardType::reserved);
    // Only the first line counts, and the rewrite drops the second. The name also has to match a
    // file spelled Remembered.kbd.
    dir.write("LASTFILE.DAT", "REMEMBERED.KBD\r\nignored\r\n");
    r = runTalvo(dir, {"/B"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines()[4], "Setup file is REMEMBERED.KBD");
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "REMEMBERED.KBD\r\n");
}

TEST(TalvoBatch, AbsolutePathUnderAnyCase) {
    TempDir dir;
    writeSetup(dir, "Abs.Kbd", KeyboardType::reserved);
    const ProgramResult r = runTalvo(dir, {dir.file("Abs.Kbd"), "/B"});
    EXPECT_EQ(r.exitCode, 0);
    // The whole path is printed in upper case, yet the file is found under its real spelling.
    EXPECT_EQ(r.lines()[4], "Setup file is " + upperStr(dir.file("Abs.Kbd")));
}

TEST(TalvoBatch, HugeParameterAndNoInteractiveMode) {
    TempDir dir;
    const ProgramResult r = runTalvo(dir, {std::string(10000, 'q'), "/B"});
    EXPECT_EQ(r.exitCode, 1);
    // The name is cut to 255 characters, which leaves no .KBD in the message.
    EXPECT_EQ(r.lines()[4], std::string(255, 'Q') + " not found !! ");

    // Without /B the run would be interactive; here it ends with exit code 1 and a message on
    // standard error.
    const ProgramResult i = runTalvo(dir, {"x"});
    EXPECT_EQ(i.exitCode, 1);
    EXPECT_NE(i.err.find("interactive"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test
