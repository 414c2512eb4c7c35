/*
 * Feeds parameter lists to the command line parser and compares the resulting action, options and
 * setup file name, then checks the link names and the usage text. Most cases go through parse(),
 * which starts each run with fresh options and a fresh file name, so no switch carries over from
 * one case to the next. The usage text is compared byte for byte with a golden file in the source
 * tree.
 */
#include "core/command_line.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct Parsed {
    CommandLineAction action;
    RunOptions options;
    std::string file;
};

Parsed parse(std::vector<std::string> params) {
    Parsed p;
    FileNameText file;
    p.action = parseCommandLine(params, p.options, file);
    p.file = file.str();
    return p;
}

TEST(CommandLine, Switches) {
    struct Case {
        std::vector<std::string> params;
        CommandLineAction action;
        bool batch, quiet, debug;
        int wait, link;
        const char* keys;
        const char* file;
    };
    const auto run = CommandLineAction::run;
    const auto usage = CommandLineAction::showUsage;
    // Rows are matched without regard to case. A wait that is zero or not wholly a number falls
    // back to 15, so "/Q=3x" gives 15 while " -3" is taken as -3. A parameter with a second slash,
    // such as "/tmp/setup" or even "/B/", is a file name and not a switch. File names are
    // upper-cased and get .KBD when they have no extension, and of two names the last one stays.
    const Case cases[] = {
        {{}, run, false, false, false, 15, 1, "", ""},
        {{"SETUP", "/B"}, run, true, false, false, 15, 1, "", "SETUP.KBD"},
        {{"x.kbd", "/b", "/q=7"}, run, true, true, false, 7, 1, "", "X.KBD"},
        {{"/Q=abc"}, run, false, true, false, 15, 1, "", ""},
        {{"/Q=0"}, run, false, true, false, 15, 1, "", ""},
        {{"/Q= -3"}, run, false, true, false, -3, 1, "", ""},
        {{"/Q=3x"}, run, false, true, false, 15, 1, "", ""},
        {{"/Q"}, run, false, true, false, 15, 1, "", ""},
        {{"/QUIET"}, run, false, true, false, 15, 1, "", ""},
        {{"/KB"}, usage, false, false, false, 15, 1, "", ""},
        {{"/I="}, run, false, false, false, 15, 1, "", ""},
        {{"/i=keys.txt"}, run, false, false, false, 15, 1, "KEYS.TXT", ""},
        {{"/3"}, run, false, false, false, 15, 3, "", ""},
        {{"/k"}, run, false, false, false, 15, 5, "", ""},
        {{"/KBD"}, run, false, false, false, 15, 5, "", ""},
        {{"/5"}, run, false, false, false, 15, 5, "", ""},
        {{"/dbg"}, run, false, false, true, 15, 1, "", ""},
        {{"/DBGX"}, run, false, false, true, 15, 1, "", ""},
        {{"A", "B.TXT"}, run, false, false, false, 15, 1, "", "B.TXT"},
        {{"/?"}, usage, false, false, false, 15, 1, "", ""},
        {{"?"}, usage, false, false, false, 15, 1, "", ""},
        {{"--help"}, usage, false, false, false, 15, 1, "", ""},
        {{"SETUP", "-h", "/B"}, usage, false, false, false, 15, 1, "", ""},
        {{"--Version"}, CommandLineAction::showVersion, false, false, false, 15, 1, "", ""},
        {{"-x"}, run, false, false, false, 15, 1, "", "-X.KBD"},  // only these three
        {{"/B", "/X", "/Q"}, usage, true, false, false, 15, 1, "", ""},
        {{"/home/u/my.kbd"}, run, false, false, false, 15, 1, "", "/HOME/U/MY.KBD"},
        {{"/tmp/setup"}, run, false, false, false, 15, 1, "", "/TMP/SETUP.KBD"},
        {{"/B/"}, run, false, false, false, 15, 1, "", "/B/.KBD"},
        {{"dir\\a"}, run, false, false, false, 15, 1, "", "DIR\\A.KBD"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.params);
        std::string where;
        for (const auto& s : c.params)
            where += s + " ";
        EXPECT_EQ(p.action, c.action) << where;
        // Rows that end in usage or version compare the action alone; their option columns are not
        // checked.
        if (c.action != run) continue;
        EXPECT_EQ(p.options.batchMode, c.batch) << where;
        EXPECT_EQ(p.options.quietMode, c.quiet) << where;
        EXPECT_EQ(p.options.debugLog, c.debug) << where;
        EXPECT_EQ(p.options.waitSeconds, c.wait) << where;
        EXPECT_EQ(p.options.linkPort, c.link) << where;
        EXPECT_EQ(p.options.keysFileName, c.keys) << where;
        EXPECT_EQ(p.file, c.file) << where;
    }
}

TEST(CommandLine, TheCheckAndItsReport) {
    // The report name may be the following parameter or come after an equals sign; both forms are
    // covered here. Only the setup name is upper-cased and given an extension.
    Parsed p = parse({"--check", "shop", "--report", "Out/Report.csv"});
    EXPECT_EQ(p.action, CommandLineAction::run);
    EXPECT_TRUE(p.options.checkMode);
    EXPECT_EQ(p.file, "SHOP.KBD");
    EXPECT_EQ(p.options.reportFileName, "Out/Report.csv");  // a host file keeps its case
    p = parse({"--REPORT=r.csv", "--Check", "/1"});
    EXPECT_TRUE(p.options.checkMode);
    EXPECT_EQ(p.options.reportFileName, "r.csv");
    EXPECT_EQ(p.options.linkPort, 1);
    EXPECT_FALSE(parse({"shop"}).options.checkMode);
    // A report switch without a name, whether nothing follows it or the text after the equals sign
    // is empty, leads to the usage text instead of a run without a report.
    EXPECT_EQ(parse({"--check", "shop", "--report"}).action, CommandLineAction::showUsage);
    EXPECT_EQ(parse({"--report="}).action, CommandLineAction::showUsage);
    // The long switches must match whole, unlike "/QUIET", which still counts as /Q.
    EXPECT_EQ(parse({"--checks"}).action, CommandLineAction::run);  // a file name, as before
}

TEST(CommandLine, LongParametersAreCut) {
    const Parsed p = parse({std::string(10000, 'a')});
    // The cut at 255 characters leaves no room for an extension, so none appears.
    EXPECT_EQ(p.file, std::string(255, 'A'));
    const Parsed q = parse({"/I=" + std::string(10000, 'k')});
    // The limit applies to the whole parameter, switch included: 255 less the three characters of
    // "/I=" leaves 252.
    EXPECT_EQ(q.options.keysFileName.size(), 252u);
}

TEST(CommandLine, LinkNames) {
    EXPECT_EQ(linkName(1), "COM1");
    EXPECT_EQ(linkName(4), "COM4");
    EXPECT_EQ(linkName(5), "KBD");
    // Numbers outside 1 to 5 still yield a printable name that shows the bad value.
    EXPECT_EQ(linkName(6), "Invalid COM6");
    EXPECT_EQ(linkName(0), "Invalid COM0");
}

TEST(CommandLine, UsageTextIsTheGoldenOne) {
    // Binary mode keeps line ends untranslated, so the golden file must use bare line feeds and
    // end its last line with one.
    std::ifstream in(std::string(TALVO_SOURCE_DIR) + "/tests/golden/usage.txt", std::ios::binary);
    std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text;
    for (const std::string& line : usageLines())
        text += line + "\n";
    EXPECT_EQ(text, golden);
}

}  // namespace
}  // namespace talvo
