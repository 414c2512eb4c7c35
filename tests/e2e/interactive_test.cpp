// The interactive program in a pseudo-terminal, as a person sees and uses it.
#include <signal.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "e2e/e2e_support.h"
#include "e2e/key_bytes.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// The process has ended and been reaped (or is a zombie waiting for its new parent).
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return !stat || field == "Z";
}

// The write calls a process has made so far.
long writeCalls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

struct Interactive : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    void start(std::vector<std::string> args) {
        screen.start(TALVO_EXE, std::move(args), dir.path(), {{"TALVO_COM1", "sim"}});
        ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    }
    // Sends keys one by one, each taken by the program before the next.
    void keys(std::initializer_list<const char*> ks) {
        for (const char* k : ks)
            screen.key(k);
    }
    void quit() {
        keys({kAltX});
        ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
        keys({kEnter});
        EXPECT_EQ(screen.waitExit(), 0);
    }
};

TEST_F(Interactive, StartUpScreenAndExitConfirmation) {
    writeSetup(dir, "SHOP.KBD", KeyboardType::cherry);
    start({"SHOP"});
    EXPECT_EQ(
        screen.line(0).find("  ≡  File  Keyboard  MSR-reader  Test-window  Program-kbd  F1-Help"),
        0u);
    EXPECT_NE(screen.line(1).find("╔═[■]"), std::string::npos);
    EXPECT_NE(screen.line(24).find("TALVO V3.41 │ SHOP.KBD     │ ORVEK-E/Cherry  │"),
              std::string::npos);
    EXPECT_NE(screen.line(24).find("F10-Program Kbd"), std::string::npos);
    // The menu bar is grey with red hot letters.
    EXPECT_EQ(screen.cell(0, 6).bg, 7);
    EXPECT_EQ(screen.cell(0, 5).fg, 1);  // the F of File
    keys({kAltF});
    ASSERT_TRUE(screen.waitForText("Open...    F3"));
    keys({kEsc, kEsc});
    keys({kAltX});
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?"));
    keys({kEsc});
    ASSERT_TRUE(screen.waitFor([&] { return screen.text().find("Quit ?") == std::string::npos; }));
    quit();
    // The main screen is back and the terminal's modes are undone.
    EXPECT_NE(screen.rawOutput().rfind("\x1b[?1049l"), std::string::npos);
}

TEST_F(Interactive, OpenMissingFileAndSaveAsOverAnExistingOne) {
    writeSetup(dir, "A.KBD", KeyboardType::preh);
    writeSetup(dir, "B.KBD", KeyboardType::preh);
    start({"A"});
    keys({kF3});
    ASSERT_TRUE(screen.waitForText("Load keys setup file"));
    screen.send("GONE.KBD");
    keys({kEnter});
    ASSERT_TRUE(screen.waitForText("GONE.KBD not found !!")) << screen.text();
    EXPECT_TRUE(screen.waitForText("Creating New setup !"));
    keys({kEnter});
    ASSERT_TRUE(screen.waitForText("│ GONE.KBD     │")) << screen.text();
    EXPECT_EQ(dir.read("LASTFILE.DAT"), dir.path() + "/GONE.KBD\r\n");

    keys({kAltF, "a"});
    ASSERT_TRUE(screen.waitForText("Save file as"));
    for (int i = 0; i < 30; ++i)
        screen.send("\x7f");  // clear the name line
    screen.send("B.KBD");
    keys({kEnter});
    ASSERT_TRUE(screen.waitForText("File exists !  Overwrite file ?")) << screen.text();
    keys({kEnter});
    ASSERT_TRUE(screen.waitForText("Keys layout saved.")) << screen.text();
    keys({kEnter});
    quit();
    EXPECT_EQ(dir.read("B.KBD").size(), kGeneration3Size);
}

TEST_F(Interactive, OldFormatQuestionAndHelpOnTheAboutItem) {
    dir.write("OLD.KBD", std::string(kGeneration1Size, '\0'));
    start({"OLD"});
    keys({kF2});
    ASSERT_TRUE(screen.waitForText("Layout was loaded in old format.")) << screen.text();
    keys({kEsc});  // Cancel
    ASSERT_TRUE(screen.waitForText("Keys layout not saved !!"));
    keys({kEnter});
    keys({kAltF, kLeft, kF1});
    ASSERT_TRUE(screen.waitForText("About TALVO")) << screen.text();
    keys({kEsc, kEsc});
    quit();
}

TEST_F(Interactive, EachKeyPressReachesTheTerminalInOneWrite) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' run-time makes write calls of its own";
#endif
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    start({"X"});
    screen.settle();  // the first screen complete
    struct Step {
        const char* key;
        const char* shows;
    };
    const Step steps[] = {
        {kAltF, "Open...    F3"}, {kDown, "Open..."}, {kEsc, "File"}, {kEsc, "File"}};
    for (const Step& s : steps) {
        const long before = writeCalls(screen.pid());
        keys({s.key});
        ASSERT_TRUE(screen.waitForText(s.shows)) << screen.text();
        EXPECT_EQ(writeCalls(screen.pid()) - before, 1) << "after " << s.shows;
    }
    quit();
}

// The menu bar's light grey as each way of sending colours gives it, chosen by the environment.
TEST(InteractiveColours, TheVgaColoursInTheDepthTheTerminalTakes) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* grey;  // the SGR parameters of the light grey background
    };
    const Case cases[] = {
        {{}, "48;5;248"},  // TERM=xterm-256color
        {{{"COLORTERM", "truecolor"}}, "48;2;170;170;170"},
        {{{"TALVO_COLORS", "16"}, {"COLORTERM", "truecolor"}}, ";47m"},
        {{{"TERM", "linux"}}, ";47m"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeSetup(dir, "X.KBD", KeyboardType::preh);
        PtyScreen screen;
        std::map<std::string, std::string> environment = c.environment;
        environment["TALVO_COM1"] = "sim";
        screen.start(TALVO_EXE, {"X"}, dir.path(), environment);
        ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
        EXPECT_NE(screen.rawOutput().find(c.grey), std::string::npos) << c.grey;
        EXPECT_EQ(screen.cell(0, 6).bg, 7) << c.grey;  // light grey, with red hot letters
        EXPECT_EQ(screen.cell(0, 5).fg, 1) << c.grey;
        screen.signal(SIGTERM);
        screen.waitExit();
    }
}

// TALVO_COLORS=contrast: the menu bar's red hot letters, 3.3:1 on its light grey, come darker.
TEST(InteractiveColours, TheContrastDesignDarkensTheMenuBarsHotLetters) {
    TempDir dir;
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"X"}, dir.path(),
                 {{"TALVO_COM1", "sim"}, {"TALVO_COLORS", "contrast"}, {"COLORTERM", "truecolor"}});
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    EXPECT_EQ(screen.cell(0, 5).fgRgb, 0x840000u);  // the F of File
    EXPECT_EQ(screen.cell(0, 5).bgRgb, 0xAAAAAAu);
    EXPECT_EQ(screen.rawOutput().find("38;2;170;0;0"), std::string::npos);
    screen.signal(SIGTERM);
    screen.waitExit();
}

TEST(InteractiveSmallTerminal, NothingActsBehindTheNoticeAndCtrlCLeaves) {
    for (const auto& [rows, cols] : {std::pair{20, 60}, std::pair{24, 80}}) {
        TempDir dir;
        writeSetup(dir, "X.KBD", KeyboardType::preh);
        PtyScreen screen(rows, cols);
        // The 80 x 24 one is a tmux pane in an 80 x 25 window.
        const bool tmux = rows == 24;
        const std::map<std::string, std::string> env = {
            {"TALVO_COM1", "sim"}, {"TMUX", tmux ? "/tmp/tmux-1000/default,1234,0" : ""}};
        screen.start(TALVO_EXE, {"X"}, dir.path(), env);
        ASSERT_TRUE(screen.waitForText("TALVO needs an 80 x 25 terminal")) << screen.text();
        EXPECT_EQ(screen.text().find("In tmux its status line takes a row") != std::string::npos,
                  tmux)
            << screen.text();
        EXPECT_NE(screen.rawOutput().find("\x1b[8;25;80t"), std::string::npos);  // asked to grow
        EXPECT_TRUE(screen.waitForText("press Ctrl-C to leave TALVO.")) << screen.text();
        // Alt-X and Enter would quit behind the notice: they are ignored.
        screen.key(kAltX);
        screen.send(kEnter);
        EXPECT_EQ(screen.waitExit(500), -1) << rows << " rows";
        EXPECT_NE(screen.text().find("TALVO needs an 80 x 25 terminal"), std::string::npos);
        screen.send(kCtrlC);
        EXPECT_EQ(screen.waitExit(), 128 + SIGINT);
        EXPECT_NE(screen.rawOutput().rfind("\x1b[?1049l"), std::string::npos);
    }
}

TEST_F(Interactive, TerminationAndResizeLeaveTheTerminalUsable) {
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    start({"X"});
    screen.resize(30, 100);
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.line(29).find("TALVO V3.41") != std::string::npos;
    })) << screen.text();
    screen.signal(SIGTERM);
    const int code = screen.waitExit();
    EXPECT_NE(code, -1);
    const std::string& out = screen.rawOutput();
    EXPECT_NE(out.rfind("\x1b[?1049l"), std::string::npos);  // main screen back
    EXPECT_NE(out.rfind("\x1b[?25h"), std::string::npos);    // cursor shown
}

TEST_F(Interactive, TerminationDuringTheDosShellEndsTheShellAndItsJobsToo) {
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    dir.write(".bashrc", "echo $$ > \"$HOME/shell.pid\"; PS1='in the shell$ '\n");
    // Started from a shell that leads the terminal's session, as a user's login shell does (a
    // session leader's end would hang the DOS shell up anyway); it says how TALVO ended.
    const char* login =
        "\"$0\" X </dev/tty & echo $! > talvo.pid; wait $!; echo \"TALVO ended: $?\"; exec sleep "
        "10";
    screen.start("/bin/sh", {"-c", login, TALVO_EXE}, dir.path(),
                 {{"TALVO_COM1", "sim"}, {"COMSPEC", "/bin/bash"}, {"HOME", dir.path()}});
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    keys({kAltF, "d"});
    ASSERT_TRUE(screen.waitForText("Type exit to return to TALVO...")) << screen.text();
    ASSERT_TRUE(screen.waitForText("in the shell$")) << screen.text();
    // A job of the shell's own, in a process group of its own (bash ignores SIGTERM itself).
    screen.send("sleep 300 & echo $! > job.pid\r");
    ASSERT_TRUE(screen.waitFor([&] { return !dir.read("job.pid").empty(); })) << screen.text();
    const pid_t shell = std::stoi(dir.read("shell.pid"));
    const pid_t job = std::stoi(dir.read("job.pid"));
    ::kill(std::stoi(dir.read("talvo.pid")), SIGTERM);
    ASSERT_TRUE(screen.waitForText("TALVO ended: 143")) << screen.text();
    EXPECT_TRUE(gone(shell)) << "the DOS shell";
    EXPECT_TRUE(screen.waitFor([&] { return gone(job); }, 2000)) << "the shell's job";
}

}  // namespace
}  // namespace talvo::test
