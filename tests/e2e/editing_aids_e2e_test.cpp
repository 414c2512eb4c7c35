// Undo and redo, keys copied and pasted, text pasted into the terminal and the question before a
// change is lost, in the built program in a pseudo-terminal, and the files it saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "e2e/e2e_support.h"
#include "e2e/key_bytes.h"
#include "platform/terminal_clipboard.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// Types keys into the built program, waits for the text they should bring up and then compares the
// saved X.KBD with the bytes of a setup built in the test. The setup must be written before
// start(), which loads it and waits for the layout panel. Most tests share the fixture's folder
// and terminal; the two clipboard tests start a terminal or a tmux server of their own for each
// case, because the environment decides whether a copy is sent.
const std::string kDot = "\xE2\x88\x99";  // the token separator on the screen

// Byte F9 separates the tokens in a stored definition; the screen shows it as kDot.
void keyOneIsQ(KeyboardSetup& s) {
    s.keyAt(1, 1).lower() = "\xF9q\xF9";
}

struct EditingAids : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    void start(const std::map<std::string, std::string>& env = {}) {
        // An empty TMUX keeps a tmux around the test run from changing what the program does.
        // insert() leaves existing entries alone, so these two win over the same names in env.
        std::map<std::string, std::string> all = {{"TALVO_COM1", "sim"}, {"TMUX", ""}};
        all.insert(env.begin(), env.end());
        screen.start(TALVO_EXE, {"X"}, dir.path(), all);
        waitFor("Lower def:");
    }
    void waitFor(std::string_view text) {
        // A failed ASSERT leaves only this helper; the test goes on with its next line.
        ASSERT_TRUE(screen.waitForText(text)) << text << "\n" << screen.text();
    }
    void keys(std::initializer_list<const char*> ks) {
        for (const char* k : ks)
            screen.key(k);
    }
    // The cursor key's Lower definition as the panel shows it, tokens between dots.
    void lowerShows(const std::string& tokens) { waitFor("Lower def:" + kDot + tokens + " "); }
    void save() {
        keys({kF2});
        waitFor("Keys layout saved.");
        keys({kEnter});
        // The message box must be gone before the next key, or the box would take that key instead
        // of the layout window.
        ASSERT_TRUE(screen.waitFor(
            [&] { return screen.text().find("Keys layout saved.") == std::string::npos; }));
    }
    void quit() {
        keys({kAltX});
        // This question comes only when nothing is unsaved, so waiting for it also checks that.
        // After an unsaved change the program asks about saving instead, and this wait fails.
        waitFor("Quit ? Are you sure ?");
        screen.send(kEnter);
        EXPECT_EQ(screen.waitExit(), 0);
    }
    // Starts from the same new setup and keyboard type as writeSetup(), so the bytes differ from a
    // file written there only by the edit. The plain function pointer takes lambdas without
    // captures only.
    std::string fileWith(void (*edit)(KeyboardSetup&)) {
        KeyboardSetup s;
        s.newSetup();
        s.options.keyboardType = KeyboardType::preh;
        edit(s);
        return encodeSetupFile(s);
    }
};

TEST_F(EditingAids, DefineDelUndoRedoAndTheSavedFileIsTheOneDefined) {
    writeSetup(dir, "X.KBD", KeyboardType::preh, keyOneIsQ);
    start();
    // Right moves from key 1,1 to key 1,2, the one defined and deleted below.
    keys({kRight, kEnter});
    waitFor("1. Key Lower definition");
    keys({"1"});
    waitFor("Key Entry");
    keys({"a"});
    lowerShows("a" + kDot);
    screen.send(kEnter);  // stores
    ASSERT_TRUE(screen.waitFor([&] { return screen.text().find("Mode :") == std::string::npos; }));
    keys({kDel});
    // Two spaces after the colon mean an empty definition.
    waitFor("Lower def:  ");
    // On key 1,1 the panel shows q, so the a after the undo proves that the cursor went back to
    // key 1,2 as well.
    keys({kLeft});
    lowerShows("q" + kDot);
    keys({kCtrlZ});  // the Del comes back, and the cursor with it
    lowerShows("a" + kDot);
    keys({kCtrlY});
    waitFor("Lower def:  ");
    keys({kCtrlZ});
    lowerShows("a" + kDot);
    save();
    quit();  // saved: nothing to ask about
    EXPECT_TRUE(dir.read("X.KBD") == fileWith([](KeyboardSetup& s) {
                    keyOneIsQ(s);
                    // The literal is split because a is a hex digit and would otherwise be read as
                    // part of the \xF9 escape.
                    s.keyAt(1, 2).lower() =
                        "\xF9"
                        "a\xF9";
                }));
}

TEST_F(EditingAids, AKeyCopiedAndPastedOnAnotherIsSavedThere) {
    writeSetup(dir, "X.KBD", KeyboardType::preh, [](KeyboardSetup& s) {
        s.keyAt(1, 1).lower() =
            "\xF9"
            "F1\xF9x\xF9";
        s.keyAt(1, 1).definition[1] = "\xF9y\xF9";
    });
    start();
    // Copies key 1,1 with both its definitions, moves down to key 2,1 and pastes there.
    keys({kCtrlC, kDown, kCtrlV});
    lowerShows("F1" + kDot + "x" + kDot);
    save();
    quit();
    const ProgramResult shown = runProgram(KBDTOOL_EXE, {"show", "X.KBD"}, dir.path());
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // definition[1] is printed as Func1. Both keys must show the same two lines: the paste fills
    // key 2,1 and the copy leaves key 1,1 as it was.
    EXPECT_NE(shown.out.find("key 2,1  code 00 00\n  Lower  [F1]x\n  Func1  y\n"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("key 1,1  code 00 00\n  Lower  [F1]x\n  Func1  y\n"),
              std::string::npos);
}

TEST_F(EditingAids, APastedKeysFileWithABadLineChangesNothingAndAGoodOneIsOneStep) {
    writeSetup(dir, "X.KBD", KeyboardType::preh, keyOneIsQ);
    const std::string loaded = dir.read("X.KBD");
    start();
    screen.send("\x1b[200~1,1,1,[F1]\r9,1,1,x\r1,2,2,y\r\x1b[201~");
    waitFor("Keys input file error in");
    waitFor("line 2 !!");
    waitFor("Row not in range");
    keys({kEnter});
    ASSERT_TRUE(screen.waitFor(
        [&] { return screen.text().find("Row not in range") == std::string::npos; }));
    lowerShows("q" + kDot);  // nothing merged

    // The third number counts definitions from 1: 1,2,2,y sets definition[1] of key 1,2, as the
    // last check expects.
    screen.send("\x1b[200~1,1,1,[F1]\r1,2,2,y\r\x1b[201~");
    lowerShows("F1" + kDot);
    keys({kCtrlZ});  // one undo takes back both lines
    lowerShows("q" + kDot);
    save();
    EXPECT_TRUE(dir.read("X.KBD") == loaded);
    // The redo comes after the save, so the setup differs from the file again and leaving asks to
    // save.
    keys({kCtrlY});
    lowerShows("F1" + kDot);
    keys({kAltX});
    waitFor("Save changes to X.KBD?");
    screen.send("y");
    waitFor("Keys layout saved.");
    screen.send(kEnter);
    EXPECT_EQ(screen.waitExit(), 0);
    EXPECT_TRUE(dir.read("X.KBD") == fileWith([](KeyboardSetup& s) {
                    s.keyAt(1, 1).lower() =
                        "\xF9"
                        "F1\xF9";
                    s.keyAt(1, 2).definition[1] = "\xF9y\xF9";
                }));
}

TEST_F(EditingAids, TheExitQuestionAsksToSaveOnlyAfterAChange) {
    writeSetup(dir, "X.KBD", KeyboardType::preh, keyOneIsQ);
    const std::string loaded = dir.read("X.KBD");
    start();
    keys({kAltX});
    waitFor("Quit ? Are you sure ?");
    keys({"\x1b"});
    ASSERT_TRUE(screen.waitFor([&] { return screen.text().find("Quit ?") == std::string::npos; }));
    keys({kDel, kAltX});
    waitFor("Save changes to X.KBD?");
    // The save question replaces the plain one; they must not both appear.
    EXPECT_EQ(screen.text().find("Quit ?"), std::string::npos);
    screen.send("n");
    EXPECT_EQ(screen.waitExit(), 0);
    EXPECT_TRUE(dir.read("X.KBD") == loaded);
}

TEST_F(EditingAids, AnOsc52CopyIsWrittenOnlyWhereAsked) {
    const std::string copy = terminal::clipboardCopy("1,1,1,q\n");
    // TERM=xterm-kitty is enough by itself; xterm-256color needs either the 52 in a
    // device-attributes answer or the osc52 setting. The setting off wins even over kitty.
    const struct {
        const char* term;
        const char* setting;
        const char* answer;  // a device-attributes answer sent besides the terminal's own
        bool written;
    } cases[] = {
        {"xterm-kitty", "", nullptr, true},
        {"xterm-256color", "", nullptr, false},
        {"xterm-256color", "", "\x1b[?62;22;52c", true},
        {"xterm-256color", "osc52", nullptr, true},
        {"xterm-kitty", "off", nullptr, false},
        {"linux", "", nullptr, false},
    };
    writeSetup(dir, "X.KBD", KeyboardType::preh, keyOneIsQ);
    for (const auto& c : cases) {
        PtyScreen pty;
        pty.start(TALVO_EXE, {"X"}, dir.path(),
                  {{"TALVO_COM1", "sim"},
                   {"TMUX", ""},
                   {"STY", ""},
                   {"TERM", c.term},
                   {"TALVO_CLIPBOARD", c.setting}});
        ASSERT_TRUE(pty.waitForText("Lower def:")) << c.term;
        if (c.answer) pty.send(c.answer);
        pty.key(kCtrlC);
        // A missing copy cannot be waited for, so the output must come to rest before it is
        // searched.
        pty.settle();
        EXPECT_EQ(pty.rawOutput().find(copy) != std::string::npos, c.written)
            << c.term << " " << c.setting;
        // Looks for the start of any clipboard sequence, so a copy with other contents also fails
        // the cases where none is due.
        EXPECT_EQ(pty.rawOutput().find("\x1b]52;") != std::string::npos, c.written);
        pty.send(kAltX);
        ASSERT_TRUE(pty.waitForText("Quit ? Are you sure ?"))
            << pty.text();  // a copy changes nothing
        pty.send(kEnter);
        EXPECT_EQ(pty.waitExit(), 0);
    }
}

// Inside tmux the copy goes to tmux, which keeps it as a paste buffer, only where its
// set-clipboard option lets programs set the clipboard.
TEST_F(EditingAids, InsideTmuxTheCopyGoesToTmuxOnlyWithSetClipboardOn) {
    if (::access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "no tmux";
    writeSetup(dir, "X.KBD", KeyboardType::preh, keyOneIsQ);
    for (const char* setting : {"on", "external"}) {
        // Each setting gets its own socket and so its own server, because tmux reads the -f file
        // only when a server starts.
        const std::string socket = dir.file(std::string("tmux-") + setting);
        // Without the status line the pane keeps all 25 rows of the window, which the program
        // needs.
        dir.write("tmux.conf", "set -g status off\nset -s set-clipboard " + std::string(setting) +
                                   "\nset -s escape-time 0\n");
        const auto tmux = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"-S", socket, "-f", dir.file("tmux.conf")});
            return runProgram("/usr/bin/tmux", args, dir.path(), {{"TALVO_CLIPBOARD", ""}});
        };
        // The server goes at the end, also when a check fails on the way.
        struct Server {
            std::function<void()> kill;
            ~Server() { kill(); }
        } server{[&] { tmux({"kill-server"}); }};
        ASSERT_EQ(
            tmux({"new-session", "-d", "-x", "80", "-y", "25",
                  "env -u TALVO_CLIPBOARD -u STY TALVO_COM1=sim " + std::string(TALVO_EXE) + " X"})
                .exitCode,
            0);
        const auto shows = [&](std::string_view text) {
            // Tries 100 times with 50 ms between, so it gives up after a little over 5 seconds.
            for (int i = 0; i < 100; ++i) {
                if (tmux({"capture-pane", "-p"}).out.find(text) != std::string::npos) return true;
                ::usleep(50000);
            }
            return false;
        };
        ASSERT_TRUE(shows("Lower def:")) << tmux({"capture-pane", "-p"}).out;
        // The quit question answers the second key, so once it shows, Ctrl-C has been handled and
        // the buffer can be checked.
        tmux({"send-keys", "C-c", "M-x"});
        ASSERT_TRUE(shows("Quit ? Are you sure ?")) << tmux({"capture-pane", "-p"}).out;
        const ProgramResult buffer = tmux({"show-buffer"});
        if (std::string(setting) == "on") {
            EXPECT_EQ(buffer.out, "1,1,1,q\n") << setting;
        } else {
            EXPECT_NE(buffer.exitCode, 0) << buffer.out;  // no buffer at all
        }
        tmux({"send-keys", "Enter"});
    }
}

}  // namespace
}  // namespace talvo::test
