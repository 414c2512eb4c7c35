// kbdtool legends and kbdtool diff as a user runs them.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

using Lines = std::vector<std::string>;

// Runs kbdtool with the temporary directory as its own, so the plain file names in the tests are
// read and written there; env is passed on for the run and is empty unless a test fills it.
ProgramResult runKbdtool(const TempDir& dir, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {}) {
    return runProgram(KBDTOOL_EXE, args, dir.path(), env);
}

// Named from the source directory, because the tool runs in a temporary directory that does not
// hold the sample.
const std::string kSample = std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD";

TEST(KbdtoolLegends, SheetsByExtension) {
    TempDir dir;
    // SOURCE_DATE_EPOCH replaces the current time in the output, which the byte-for-byte
    // comparison at the end of this test depends on.
    const std::map<std::string, std::string> fixed = {{"SOURCE_DATE_EPOCH", "1717156800"}};
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* file;  // written, beginning with `magic`
        const char* magic;
        const char* error;  // part of standard error
    };
    // Exit code 2 goes with a command line that is refused, 1 with work that fails, such as a
    // missing setup or a pitch too large for the page. A font that is not found only warns: the
    // code stays 0 and the sheet is still written.
    const Case cases[] = {
        {{"legends", kSample, "-o", "shop.pdf"}, 0, "shop.pdf", "%PDF-", ""},
        {{"legends", kSample, "-o", "SHOP.SVG", "--paper", "letter"}, 0, "SHOP.SVG", "<?xml", ""},
        {{"legends", kSample, "-o", "shop.png", "--dpi", "72"}, 0, "shop.png", "\x89PNG", ""},
        {{"legends", kSample, "-o", "shop.txt"},
         2,
         nullptr,
         nullptr,
         "must end in .pdf, .svg or .png"},
        {{"legends", kSample, "-o", "big.pdf", "--pitch", "30"},
         1,
         nullptr,
         nullptr,
         "more than the page holds"},
        {{"legends", kSample, "-o", "x.pdf", "--paper", "a3"}, 2, nullptr, nullptr, "--paper"},
        {{"legends", "missing.kbd", "-o", "x.pdf"}, 1, nullptr, nullptr, "missing.kbd: not found"},
        {{"legends", kSample}, 2, nullptr, nullptr, "--output is required"},
        {{"legends", kSample, "-o", "font.pdf", "--font", "No Such Face Anywhere"},
         0,
         "font.pdf",
         "%PDF-",
         "font 'No Such Face Anywhere' not found, using '"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runKbdtool(dir, c.args, fixed);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[3] << " " << r.err;
        // An empty error is found at position 0, so the rows without a message pass here whatever
        // standard error holds.
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args[3] << " " << r.err;
        // rfind with position 0 can match only at the start, which makes this a test of the file's
        // first bytes. Rows with a null file skip it.
        if (c.file) {
            EXPECT_EQ(dir.read(c.file).rfind(c.magic, 0), 0u) << c.file;
        }
    }
    EXPECT_FALSE(dir.exists("shop.txt"));
    EXPECT_FALSE(dir.exists("big.pdf"));
    // With SOURCE_DATE_EPOCH the same setup gives the same file twice.
    ASSERT_EQ(runKbdtool(dir, {"legends", kSample, "-o", "again.pdf"}, fixed).exitCode, 0);
    // shop.pdf is still the one from the first case, as no later case writes that name.
    EXPECT_EQ(dir.read("again.pdf"), dir.read("shop.pdf"));
}

TEST(KbdtoolLegends, LabelsFileOrNothingWritten) {
    TempDir dir;
    // The starting file holds the sample's derived legends, and a sheet is made from it.
    ASSERT_EQ(runKbdtool(dir, {"export", kSample, "--labels", "-o", "START.TXT"}).exitCode, 0);
    const std::string start = dir.read("START.TXT");
    // A line is row, column, then the legends by level: 2,1 has two of them, F1 101 and F1 201.
    // Lines end in CR LF.
    EXPECT_NE(start.find("6,1,VOID\r\n"), std::string::npos) << start;
    EXPECT_NE(start.find("2,1,F1 101,F1 201\r\n"), std::string::npos) << start;
    ASSERT_EQ(
        runKbdtool(dir, {"legends", kSample, "--labels", "START.TXT", "-o", "a.pdf"}).exitCode, 0);
    EXPECT_EQ(dir.read("a.pdf").rfind("%PDF-", 0), 0u);

    dir.write("BAD.TXT", "1,1,TOTAL\n9,1,x\n\n1,13\n");
    const ProgramResult bad =
        runKbdtool(dir, {"legends", kSample, "--labels", "BAD.TXT", "-o", "b.pdf"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err,
              "BAD.TXT:2: Row not in range\n"
              "BAD.TXT:4: Column not in range\n"
              "BAD.TXT:4: Key value not specified\n"
              "kbdtool: errors found in labels file; nothing written\n");
    EXPECT_FALSE(dir.exists("b.pdf"));

    // Code page 437 has no times sign for a count: the line is written and the key named.
    dir.write("spaces.txt", "1,1,1,    \r\n");
    // NONE.KBD does not exist in the directory, yet the import succeeds and gives a setup with
    // four spaces on key 1,1.
    ASSERT_EQ(runKbdtool(dir, {"import", "NONE.KBD", "spaces.txt", "SPACES.KBD"}).exitCode, 0);
    const ProgramResult cp437 = runKbdtool(dir, {"export", "SPACES.KBD", "--labels", "--cp437"});
    EXPECT_EQ(cp437.exitCode, 1);
    // The literal is split because \xFE4 would be read as one hex escape. The line reaches
    // standard output although the exit code is 1.
    EXPECT_EQ(cp437.out,
              "1,1,Space \xFE"
              "4\r\n");
    EXPECT_EQ(cp437.err,
              "kbdtool: SPACES.KBD: key 1,1: legend has characters code page 437 cannot hold\n");

    const ProgramResult missing =
        runKbdtool(dir, {"legends", kSample, "--labels", "NONE.TXT", "-o", "c.pdf"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kbdtool: NONE.TXT: Error reading labels file.\n");
    EXPECT_FALSE(dir.exists("c.pdf"));
}

TEST(KbdtoolDiff, PairsOfSetupFiles) {
    TempDir dir;
    dir.write("a.txt", "2,5,1,[F1]\r\n1,1,2,x\r\n");
    dir.write("b.txt", "2,5,1,[F2]\r\n");
    ASSERT_EQ(runKbdtool(dir, {"import", "NONE.KBD", "a.txt", "A.KBD"}).exitCode, 0);
    // B.KBD is A.KBD with one key replaced. Level 2 of key 1,1 comes through unchanged, so the
    // difference below shows key 2,5 alone.
    ASSERT_EQ(runKbdtool(dir, {"import", "A.KBD", "b.txt", "B.KBD"}).exitCode, 0);
    writeSetup(dir, "CHERRY.KBD", KeyboardType::cherry);
    writeSetup(dir, "PREH.KBD", KeyboardType::preh);
    dir.write("OLD.KBD", std::string(kGeneration1Size, '\0'));
    ASSERT_EQ(runKbdtool(dir, {"convert", "OLD.KBD", "NEW.KBD"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        Lines out;
    };
    // The codes follow diff: 0 for no difference, 1 for differences, 2 for trouble. The first case
    // finds A.KBD by its lower-case name, and OLD.KBD equals its conversion because the setups are
    // compared, not the bytes of two file generations.
    const Case cases[] = {
        {{"diff", "A.KBD", "a.kbd"}, 0, {}},
        {{"diff", "A.KBD", "B.KBD"}, 1, {"--- A.KBD", "+++ B.KBD", "- 2,5,1,[F1]", "+ 2,5,1,[F2]"}},
        {{"diff", "PREH.KBD", "CHERRY.KBD"},
         1,
         {"--- PREH.KBD", "+++ CHERRY.KBD", "- keyboard type     2 ORVEK-E/Preh",
          "+ keyboard type     5 ORVEK-E/Cherry"}},
        {{"diff", "OLD.KBD", "NEW.KBD"}, 0, {}},
        {{"diff", "A.KBD", "GONE.KBD"}, 2, {}},
        {{"diff", "A.KBD"}, 2, {}},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runKbdtool(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << " " << r.err;
        EXPECT_EQ(r.lines(), c.out) << c.args.back();
    }
}

}  // namespace
}  // namespace talvo::test
