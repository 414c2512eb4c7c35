// The Debian package as a shop installs it: unpacked into a scratch root (dpkg -x), its
// programs run from there, its manual pages read and its help file found beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/pty_screen.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace talvo::test {
namespace {

namespace fs = std::filesystem;

// The one package the package build made.
std::string packageFile() {
    std::vector<fs::path> debs;
    for (const auto& e : fs::directory_iterator(PACKAGE_DIR))
        if (e.path().extension() == ".deb") debs.push_back(e.path());
    // No package and several packages both give an empty string, which SetUp turns into a failure;
    // choosing among several could test an old build.
    return debs.size() == 1 ? debs.front().string() : std::string();
}

// GoogleTest constructs a new fixture for every test, so the package is unpacked afresh each time
// and files one test writes to work do not reach the next. packageFile runs during construction,
// before SetUp.
struct Package : ::testing::Test {
    TempDir root;  // the package unpacked: root/usr/bin/talvo ...
    TempDir work;  // where the programs run
    std::string deb = packageFile();

    void SetUp() override {
        ASSERT_FALSE(deb.empty()) << "no single .deb in " << PACKAGE_DIR;
        // dpkg -x only extracts the files: it registers nothing and runs no maintainer script, so
        // it needs no administrator rights. When an assertion fails in SetUp, the test's body is
        // not run.
        const ProgramResult r = runProgram(DPKG_EXE, {"-x", deb, root.path()}, work.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string installed(const std::string& path) const { return root.file("usr/" + path); }
    // The working directory is work, so relative file names such as sample.svg end up there and
    // not in the unpacked tree.
    ProgramResult run(const std::string& program, const std::vector<std::string>& args) const {
        return runProgram(installed("bin/" + program), args, work.path());
    }
};

TEST_F(Package, ControlFieldsNameTheRunTimeLibraries) {
    // Asked for several fields, dpkg-deb prints each with its name in front, which the searches
    // below rely on; for a single field it prints the bare value.
    const ProgramResult r =
        runProgram(DPKG_DEB_EXE, {"-f", deb, "Package", "Version", "Depends"}, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Package: talvo\n"), std::string::npos) << r.out;
    // The newline is part of the match, so a version with a suffix, such as 3.41-1, fails.
    EXPECT_NE(r.out.find("Version: 3.41\n"), std::string::npos) << r.out;
    for (const char* library : {"libc6", "libstdc++6", "libcairo2", "libpango-1.0-0"})
        EXPECT_NE(r.out.find(library), std::string::npos) << library << " in " << r.out;
}

TEST_F(Package, HoldsTheProgramsAndTheirFiles) {
    for (const char* path :
         {"bin/talvo", "bin/kbdtool", "bin/kbdsim", "lib/talvo/plugins/talvo-legends.so",
          "share/talvo/TALVH.HLP", "share/talvo/setup.schema.json", "share/man/man1/talvo.1.gz",
          "share/man/man1/kbdtool.1.gz", "share/man/man1/kbdsim.1.gz",
          "share/bash-completion/completions/talvo", "share/bash-completion/completions/kbdtool",
          "share/doc/talvo/copyright", "share/doc/talvo/changelog.gz",
          "share/doc/talvo/examples/SAMPLE.KBD", "share/doc/talvo/examples/layout-from-products"})
        EXPECT_TRUE(fs::is_regular_file(installed(path))) << path;
}

TEST_F(Package, ProgramsRunFromTheScratchRoot) {
    ProgramResult r = run("talvo", {"/?"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("TALVO Usage:"), std::string::npos) << r.out;

    const std::string sample = installed("share/doc/talvo/examples/SAMPLE.KBD");
    r = run("kbdtool", {"show", sample});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("keyboard type     2 ORVEK-E/Preh"), std::string::npos) << r.out;
    // The document names the installed schema by its $id.
    r = run("kbdtool", {"show", "--json", sample});
    std::ifstream in(installed("share/talvo/setup.schema.json"));
    const std::string schema{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The schema is searched as text, so the spacing must be just this: one space after the colon.
    const std::string idField = "\"$id\": \"";
    const auto at = schema.find(idField);
    ASSERT_NE(at, std::string::npos);
    // The id runs from the end of idField, which has 8 characters, to the next quote. With at = 10
    // and that quote at 30, the length is 30 - 10 - 8 = 12.
    const std::string id = schema.substr(
        at + idField.size(), schema.find('"', at + idField.size()) - at - idField.size());
    EXPECT_NE(r.out.find("\"$schema\": \"" + id + "\""), std::string::npos) << r.out.substr(0, 200);
    // The drawing library is found in ../lib/talvo/plugins.
    r = run("kbdtool", {"legends", sample, "-o", "sample.svg"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(work.file("sample.svg")));
    r = run("kbdsim", {"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(Package, ManualPagesRead) {
    for (const char* page : {"talvo", "kbdtool", "kbdsim"}) {
        // -l formats the given file instead of searching the system's pages. The empty
        // MAN_KEEP_FORMATTING lets man strip bold and underline from output that goes to no
        // terminal; overstruck letters would break up the words searched for below.
        const ProgramResult r = runProgram(
            MAN_EXE,
            {"--warnings", "-l", installed("share/man/man1/" + std::string(page) + ".1.gz")},
            work.path(), {{"MANWIDTH", "80"}, {"MAN_KEEP_FORMATTING", ""}});
        EXPECT_EQ(r.exitCode, 0) << page << r.err;
        // man can print a formatting warning and still exit with 0, so the error output has to be
        // empty as well.
        EXPECT_EQ(r.err, "") << page;
        EXPECT_NE(r.out.find("NAME"), std::string::npos) << page;
        EXPECT_NE(r.out.find(page), std::string::npos) << page;
    }
}

TEST_F(Package, TheHelpFileIsFoundBesideTheInstalledProgram) {
    // The program is started in work with the bare name SAMPLE, so the setup has to be there.
    fs::copy_file(installed("share/doc/talvo/examples/SAMPLE.KBD"), work.file("SAMPLE.KBD"));
    PtyScreen screen;
    screen.start(installed("bin/talvo"), {"SAMPLE"}, work.path(), {{"TALVO_COM1", "sim"}});
    // Keys are sent only after the awaited window is on screen; without it the rest of the
    // dialogue has no meaning, so the test stops here.
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    screen.key("\x1bOP");  // F1
    // The layout window's topic, from ../share/talvo/TALVH.HLP: the folder it runs in has none.
    EXPECT_TRUE(screen.waitForText("Each box is one key;")) << screen.text();
    screen.key("\x1b");
    // A terminal sends Alt-X as Esc followed by x, in one piece.
    screen.key("\x1bx");  // Alt-X
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    screen.key("\r");
    EXPECT_EQ(screen.waitExit(), 0);
}

TEST_F(Package, CompletionsAreInstalled) {
    // Stands in for the shell's Tab key: it loads the completion file, takes the remaining
    // arguments as the command line, points COMP_CWORD at the last word and calls the function
    // named _ plus the command. For kbdtool bu the index is 2 - 1 = 1 and the function _kbdtool.
    // The raw string ends at the first closing parenthesis followed by a quote, so the script
    // cannot contain that pair.
    const std::string script = R"(source "$1"; shift; COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "_${COMP_WORDS[0]}"; printf '%s\n' "${COMPREPLY[@]}")";
    ProgramResult r =
        runProgram(BASH_EXE,
                   {"-c", script, "-", installed("share/bash-completion/completions/kbdtool"),
                    "kbdtool", "bu"},
                   work.path());
    // The whole output is compared, so a second candidate for bu would fail too.
    EXPECT_EQ(r.out, "build\n");
    // The talvo completion offers setup files from the current folder, so one must be in work.
    fs::copy_file(installed("share/doc/talvo/examples/SAMPLE.KBD"), work.file("SAMPLE.KBD"));
    r = runProgram(
        BASH_EXE,
        {"-c", script, "-", installed("share/bash-completion/completions/talvo"), "talvo", "S"},
        work.path());
    EXPECT_EQ(r.out, "SAMPLE.KBD\n");
}

// Built with Debian's hardening flags: fortified functions, the stack protector, full RELRO and
// BIND_NOW, in every program and in the legend-sheet library.
TEST_F(Package, TheProgramsAreHardened) {
    for (const char* path :
         {"bin/talvo", "bin/kbdtool", "bin/kbdsim", "lib/talvo/plugins/talvo-legends.so"}) {
        const std::string file = installed(path);
        // Full RELRO needs both marks: the GNU_RELRO segment alone is also there with partial
        // RELRO, where functions may still be bound lazily. -W keeps readelf from cutting long
        // names.
        const ProgramResult dynamic = runProgram(READELF_EXE, {"-dW", file}, work.path());
        EXPECT_NE(dynamic.out.find("BIND_NOW"), std::string::npos) << path;
        const ProgramResult segments = runProgram(READELF_EXE, {"-lW", file}, work.path());
        EXPECT_NE(segments.out.find("GNU_RELRO"), std::string::npos) << path;
        const ProgramResult symbols =
            runProgram(READELF_EXE, {"--dyn-syms", "-W", file}, work.path());
        EXPECT_NE(symbols.out.find("__stack_chk_fail"), std::string::npos) << path;
        // The @ starts the symbol's version, as in __memcpy_chk@; __stack_chk_fail@ does not
        // contain _chk@, so the stack protector cannot satisfy this line.
        EXPECT_NE(symbols.out.find("_chk@"), std::string::npos) << path;  // fortified calls
    }
}

TEST_F(Package, LintianFindsNoErrorAndNoHardeningTag) {
    // An empty LINTIAN_EXE means the tool was not found; the test is then reported as skipped, not
    // as passed.
    if (std::string(LINTIAN_EXE).empty()) GTEST_SKIP() << "lintian is not installed";
    // The exit code covers errors only. Hardening tags can have a lower severity, so
    // --display-info brings lesser tags into the output and the text is searched for them.
    const ProgramResult r =
        runProgram(LINTIAN_EXE, {"--fail-on", "error", "--display-info", deb}, work.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("hardening-"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace talvo::test
