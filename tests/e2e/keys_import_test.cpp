// The keys-file import of the built talvo in batch mode, and kbdtool's text tools.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

using Lines = std::vector<std::string>;

ProgramResult runKbdtool(const TempDir& dir, const std::vector<std::string>& args) {
    return runProgram(KBDTOOL_EXE, args, dir.path());
}

TEST(TalvoImport, BatchLines) {
    struct Case {
        const char* keys;  // nullptr: no keys file
        int exitCode;
        Lines after;  // lines after the banner
    };
    const Case cases[] = {
        {"1,1,1,[F1]abc[Enter]\r\n",
         0,
         {"Analyzing keys input file : K.TXT", "Setup file is SETUP.KBD", "", "Programming ok.",
          ""}},
        {"8,1,1,a\r\n",
         1,
         {"Analyzing keys input file : K.TXT", "", "Error !! Keys input file error in line 1 !!",
          "", "Row not in range !!", "", ""}},
        {"1,1,1,a\r\n\r\n1,1,1,[Bogus]\r\n",
         1,
         {"Analyzing keys input file : K.TXT", "", "Error !! Keys input file error in line 3 !!",
          "", "Invalid key input in [] !!", "", ""}},
        {nullptr,
         1,
         {"Analyzing keys input file : K.TXT", "Error reading keys input file.", "",
          "Errors found in keys definition input file !!", ""}},
        // A definition too long for its field is a warning: the run goes on.
        {"1,1,1,a\r\n1,2,1,[F1]123456789012345678901234567890\r\n",
         0,
         {"Analyzing keys input file : K.TXT", "",
          "Warning !! Keys input file warning in line 2 !!", "",
          "Key definition too long, cut after the last whole key !!", "", "",
          "Setup file is SETUP.KBD", "", "Programming ok.", ""}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeSetup(dir, "SETUP.KBD", KeyboardType::reserved);
        if (c.keys) dir.write("k.txt", c.keys);
        const ProgramResult r = runTalvo(dir, {"SETUP", "/i=k.txt", "/B"});
        EXPECT_EQ(r.exitCode, c.exitCode) << (c.keys ? c.keys : "none");
        EXPECT_EQ(r.lines(), withBanner(c.after)) << (c.keys ? c.keys : "none");
    }
}

// A keys file is read line by line: its size does not show in the program's memory.
TEST(TalvoImport, HugeKeysFilesTakeBoundedMemory) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::reserved);
    dir.write("SMALL.TXT", "1,1,1,a\n");
    {
        std::ofstream lines(dir.file("LINES.TXT"), std::ios::binary);
        const std::string block(1 << 20, '\n');
        for (int i = 0; i < 40; ++i)
            lines << block;  // 40 MB of empty lines, well above the bound checked
        lines << "1,1,1,a\n";
    }
    dir.write("SPARSE.TXT", "");
    std::filesystem::resize_file(dir.file("SPARSE.TXT"), 64u << 20);  // one line of NULs
    // The sanitizers' quarantine would hold freed memory for a while: keep it small.
    const std::map<std::string, std::string> env = {{"ASAN_OPTIONS", "quarantine_size_mb=1"}};
    auto run = [&](const char* keys) {
        return runProgram(TALVO_EXE, {"SETUP", std::string("/I=") + keys, "/B", "/Q"}, dir.path(),
                          env);
    };
    const ProgramResult small = run("SMALL.TXT");
    EXPECT_EQ(small.exitCode, 0);
    const ProgramResult lines = run("LINES.TXT");
    EXPECT_EQ(lines.exitCode, 0);
    EXPECT_LT(lines.maxResidentKb - small.maxResidentKb, 16 * 1024);
    const ProgramResult sparse = run("SPARSE.TXT");
    EXPECT_EQ(sparse.exitCode, 0);  // a line of NULs counts as blank
    EXPECT_LT(sparse.maxResidentKb - small.maxResidentKb, 16 * 1024);
}

TEST(TalvoImport, EmptySwitchImportsNothingAndImportRescuesAMissingSetup) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::reserved);
    ProgramResult r = runTalvo(dir, {"SETUP", "/I=", "/B"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines(), withBanner({"Setup file is SETUP.KBD", "", "Programming ok.", ""}));

    dir.write("K.TXT", "1,1,1,a\n");
    r = runTalvo(dir, {"GONE", "/I=K.TXT", "/B", "/Q"});
    EXPECT_EQ(r.out, "");  // quiet; the run goes on to programming with the imported keys
}

TEST(Kbdtool, ExportImportRoundTripAndConvert) {
    TempDir dir;
    dir.write(
        "keys.txt",
        "1,1,1,[F1]12[Enter]\r\n1,1,2,[[x]\r\n1,2,3,[Pad \xE2\x97\x84\xE2\x94\x80\xE2\x94\x98]\r\n"
        "7,12,1,[#Left][^c][AltF4][SHTab][Delay] ,\r\n");
    ProgramResult r = runKbdtool(dir, {"import", "NONE.KBD", "keys.txt", "A.KBD"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runKbdtool(dir, {"export", "a.kbd"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, dir.read("keys.txt"));
    r = runKbdtool(dir, {"import", "A.KBD", "keys.txt", "B.KBD"});
    EXPECT_EQ(dir.read("A.KBD"), dir.read("B.KBD"));

    r = runKbdtool(dir, {"convert", "A.KBD", "B.KBD"});
    EXPECT_EQ(r.exitCode, 1);  // exists
    dir.write("old.kbd", std::string(kGeneration1Size, '\0'));
    r = runKbdtool(dir, {"convert", "old.kbd", "B.KBD", "--force"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(dir.read("B.KBD").size(), kGeneration3Size);
    r = runKbdtool(dir, {"show", "B.KBD", "--json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\"format\": \"current\""), std::string::npos);
    r = runKbdtool(dir, {"show", "old.kbd"});
    EXPECT_NE(r.out.find("(old format)"), std::string::npos);
    // Generation-1 keys hold separators without a token: they define nothing and get no line,
    // so that the export serves as git's textconv for old files too.
    r = runKbdtool(dir, {"export", "old.kbd"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // A token the bracket form cannot write is an error.
    KeyboardSetup odd;
    odd.newSetup();
    odd.keyAt(1, 1).lower() =
        "\xF9"
        "a]b\xF9";
    dir.write("odd.kbd", encodeSetupFile(odd));
    r = runKbdtool(dir, {"export", "odd.kbd"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("key 1,1,1 (Lower): no bracket form writes F9 61 5D 62 F9"),
              std::string::npos)
        << r.err;
}

// A definition cut at byte 60 keeps every key that only lost its closing separator, is cut
// back to the last whole key where the cut falls inside a name (with a warning), and exports
// again.
TEST(Kbdtool, LongDefinitionsAreCutAtTheFieldAndExportAgain) {
    TempDir dir;
    const std::string tenEnters =
        "[Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter]";
    const std::string digits(26, '7');
    dir.write("keys.txt", "1,1,1," + tenEnters + "\n1,2,1,[F1]" + digits + "[Enter]\n");
    ProgramResult r = runKbdtool(dir, {"import", "NONE.KBD", "keys.txt", "OUT.KBD"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err,
              "keys.txt:2: warning: Key definition too long, cut after the last whole key\n");
    r = runKbdtool(dir, {"export", "OUT.KBD"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1,1,1," + tenEnters + "\r\n1,2,1,[F1]" + digits + "\r\n");
}

TEST(Kbdtool, BadKeysFileWritesNothing) {
    TempDir dir;
    dir.write("keys.txt", "1,1,1,ok\n0,1,1,a\n1,1,1,[Nope]\n");
    const ProgramResult r = runKbdtool(dir, {"import", "NONE.KBD", "keys.txt", "OUT.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("keys.txt:2: Row not in range"), std::string::npos);
    EXPECT_NE(r.err.find("keys.txt:3: Invalid key input in []"), std::string::npos);
    EXPECT_FALSE(dir.exists("OUT.KBD"));
}

TEST(Kbdtool, ImageOfEachType) {
    TempDir dir;
    dir.write("keys.txt", "1,1,1,[F1]12\n");
    ASSERT_EQ(runKbdtool(dir, {"import", "NONE.KBD", "keys.txt", "A.KBD"}).exitCode, 0);
    ProgramResult r = runKbdtool(dir, {"image", "A.KBD"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines().front(), "Keyboard type 2 (ORVEK-E/Preh): 2048-byte image, P = 213 (0D5h)");
    EXPECT_EQ(r.lines().back(), "end: 7FF FF");
    r = runKbdtool(dir, {"image", "A.KBD", "--type", "1"});
    EXPECT_EQ(r.lines().front(),
              "Keyboard type 1 (Reduced Macros): 256-word image, P = 107 (06Bh)");
    r = runKbdtool(dir, {"image", "A.KBD", "--type", "0"});
    EXPECT_EQ(r.exitCode, 1);  // a macro key: nothing would be sent
    EXPECT_EQ(r.lines().back(), " Layout contains MACROS !!");
    // Every key a long macro: the reduced memory overflows.
    std::string many;
    for (int row = 1; row <= 7; ++row) {
        many += std::to_string(row) + ",1,1," + std::string(30, 'x') + "\n";
    }
    dir.write("many.txt", many);
    ASSERT_EQ(runKbdtool(dir, {"import", "NONE.KBD", "many.txt", "B.KBD"}).exitCode, 0);
    r = runKbdtool(dir, {"image", "B.KBD", "--type", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines().back(), "Macros exceeded available space.");
}

TEST(Kbdtool, KeycodeAndUsage) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;
    };
    const Case cases[] = {
        {{"keycode", "F1"}, 0, "05 00\n"},
        {{"keycode", "A"}, 0, "1C 10\n"},
        {{"keycode", "z", "--language", "4"}, 0, "35 00\n"},
        {{"keycode", "£", "--language", "1"}, 0, "26 10\n"},
        {{"keycode", "Nothing"}, 1, ""},
        {{"keycode"}, 2, ""},
        {{"keycode", "a", "--language", "9"}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{"show", "missing.kbd"}, 1, ""},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runKbdtool(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
}

}  // namespace
}  // namespace talvo::test
