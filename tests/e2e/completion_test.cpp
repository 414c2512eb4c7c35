// The bash completions of kbdtool and talvo, run by bash as it completes a command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

using Words = std::vector<std::string>;

// Runs the packaged completion scripts in a real bash and compares what they offer with what each
// command line should get. complete() sources the script named after the first word, sets the
// variables bash sets while completing and returns the sorted answer. Two tests hold tables of
// lines and answers; the third takes its lines from kbdtool's own help, so a command or option
// that only the help knows fails.
const std::string kCompletions = std::string(TALVO_SOURCE_DIR) + "/packaging/bash-completion/";

// What bash offers for the command line `words` (the last one being written), in a folder of
// a few files.
Words complete(const TempDir& dir, const Words& words) {
    // The first argument is the script's path; after the shift the rest are the words of the
    // command line. For kbdtool, show and an empty word, COMP_WORDS has 3 entries, COMP_CWORD is 2
    // and _kbdtool is called.
    const std::string script = R"(source "$1"; shift; COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "_${COMP_WORDS[0]}"; printf '%s\n' "${COMPREPLY[@]}")";
    // With -c, bash takes the first argument after the script text as $0; the dash fills that
    // place, so the path becomes $1.
    Words args = {"-c", script, "-", kCompletions + words.front()};
    args.insert(args.end(), words.begin(), words.end());
    const ProgramResult r = runProgram(BASH_EXE, args, dir.path());
    Words offered;
    // With nothing offered, printf still writes one empty line, so empty lines are skipped to give
    // an empty list.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) offered.push_back(line);
    // The order is by byte, capitals before small letters, and the expected lists must keep to it:
    // SHOP.KBD, layout.json, old.kbd.
    std::sort(offered.begin(), offered.end());
    return offered;
}

struct Completion : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        for (const char* f :
             {"SHOP.KBD", "old.kbd", "keys.txt", "layout.json", "sheet.PDF", "notes.doc"})
            dir.write(f, "");
        std::filesystem::create_directory(dir.file("sub"));
    }
};

TEST_F(Completion, KbdtoolCommandsOptionsAndFilesByArgument) {
    // These two stay out of SetUp because the talvo test expects the whole folder after /I= and
    // would find them there.
    dir.write("audit.csv", "");
    dir.write("units.jsonl", "");
    struct Case {
        Words line;
        Words offered;
    };
    // An empty list stands where nothing can be suggested, as for the value of --units. Options
    // and their values must not count as arguments: after --units 3 the next word is still the
    // setup file.
    const Case cases[] = {
        {{"kbdtool", "b"}, {"build"}},
        {{"kbdtool", "show", ""}, {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "show", "--"}, {"--base", "--help", "--json"}},
        {{"kbdtool", "show", "--json", "--base", ""},
         {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "build", ""}, {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "build", "layout.json", "-o", ""}, {"SHOP.KBD", "old.kbd", "sub"}},
        {{"kbdtool", "check", "--profile", ""}, {"layout.json", "sub"}},
        {{"kbdtool", "check", "--profile", "layout.json", ""},
         {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "import", "SHOP.KBD", ""}, {"keys.txt", "sub"}},
        {{"kbdtool", "import", "SHOP.KBD", "keys.txt", ""}, {"SHOP.KBD", "old.kbd", "sub"}},
        {{"kbdtool", "legends", "SHOP.KBD", "-o", ""}, {"sheet.PDF", "sub"}},
        {{"kbdtool", "legends", "--paper", ""}, {"a4", "letter"}},
        {{"kbdtool", "legends", "--pitch", ""}, {}},
        {{"kbdtool", "keycode", ""}, {}},
        {{"kbdtool", "p"}, {"ports", "program"}},
        {{"kbdtool", "program", ""}, {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "program", "SHOP.KBD", "--port", ""}, {"COM1", "COM2", "COM3", "COM4", "KBD"}},
        {{"kbdtool", "program", "--port", "com"}, {"COM1", "COM2", "COM3", "COM4"}},
        {{"kbdtool", "program", "--port", "COM1", "--report", ""},
         {"audit.csv", "sub", "units.jsonl"}},
        {{"kbdtool", "program", "--units", ""}, {}},
        {{"kbdtool", "program", "--port", "COM1", "--units", "3", ""},
         {"SHOP.KBD", "layout.json", "old.kbd", "sub"}},
        {{"kbdtool", "ports", "--"}, {"--help", "--json", "--probe"}},
        {{"kbdtool", "ports", ""}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(dir, c.line), c.offered) << ::testing::PrintToString(c.line);
}

TEST_F(Completion, KbdtoolOffersEveryCommandAndOptionOfItsHelp) {
    const ProgramResult help = runProgram(KBDTOOL_EXE, {"--help-all"}, dir.path());
    ASSERT_EQ(help.exitCode, 0);
    // Commands stand alone at the start of a line, their options indented below them.
    const std::regex command("^([a-z]+)$");
    // Group 2 is the short name and group 3 the long one; a line with only --json leaves group 2
    // empty, which the loop below skips.
    const std::regex option("^ +((-[a-z]),)?(--[a-z0-9-]+)");
    std::string current;
    std::istringstream lines(help.out);
    int commands = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, command)) {
            current = m[1];
            ++commands;
            EXPECT_EQ(complete(dir, {"kbdtool", current}), Words{current});
        } else if (!current.empty() && std::regex_search(line, m, option)) {
            const Words offered = complete(dir, {"kbdtool", current, "-"});
            for (const std::string& name : {m[2].str(), m[3].str()}) {
                if (name.empty()) continue;
                EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end())
                    << current << " " << name;
            }
        }
    }
    // Without this, a help layout that matches neither pattern would let the test pass with
    // nothing checked.
    EXPECT_GE(commands, 12);
}

TEST_F(Completion, TalvoSwitchesInAnyCaseSetupsAndKeysFiles) {
    struct Case {
        Words line;
        Words offered;
    };
    // Bash splits words at the equals sign, so /i=k reaches the script as three words: /i, = and
    // k.
    const Case cases[] = {
        {{"talvo", ""}, {"SHOP.KBD", "old.kbd", "sub"}},
        {{"talvo", "/k"}, {"/K", "/KBD"}},
        {{"talvo", "/q"}, {"/Q", "/Q="}},
        {{"talvo", "/I", "="},
         {"SHOP.KBD", "keys.txt", "layout.json", "notes.doc", "old.kbd", "sheet.PDF", "sub"}},
        {{"talvo", "/i", "=", "k"}, {"keys.txt"}},
        {{"talvo", "/Q", "=", ""}, {}},
        {{"talvo", "--v"}, {"--version"}},
        {{"talvo", "--c"}, {"--check"}},
        {{"talvo", "--check", "SHOP", "--report", "n"}, {"notes.doc"}},
        {{"talvo", dir.path() + "/S"}, {dir.path() + "/SHOP.KBD"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(dir, c.line), c.offered) << ::testing::PrintToString(c.line);
}

}  // namespace
}  // namespace talvo::test
