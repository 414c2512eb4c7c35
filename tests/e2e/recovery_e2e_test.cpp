// The built program ended by a signal or by its terminal hanging up, in a pseudo-terminal: it
// ends at once, also when no SIGHUP comes, and changes not saved are in the recovery file beside
// the setup, which the next start names and kbdtool compares.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_support.h"
#include "e2e/key_bytes.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// A login shell as the terminal's session leader that keeps the hang-up to itself (it catches
// SIGHUP and goes on waiting): the program in it gets no SIGHUP when the terminal goes, only
// end of file. The shell writes the program's exit status to `status` when it has ended.
const char* const kKeepingLeader = "trap : HUP; \"$0\" \"$@\"; echo \"ended: $?\" > status";

enum class Ending { sigterm, sighup, sigint, ctrlCAtNotice, hangUp };

struct Recovery : ::testing::Test {
    TempDir dir;

    Recovery() {
        writeSetup(dir, "X.KBD", KeyboardType::preh,
                   [](KeyboardSetup& s) { s.keyAt(1, 1).lower() = "\xF9q\xF9"; });
    }
    void start(PtyScreen& screen, bool keepingLeader, std::vector<std::string> args = {"X"}) {
        const std::map<std::string, std::string> env = {{"TALVO_COM1", "sim"}};
        if (keepingLeader) {
            args.insert(args.begin(), {"-c", kKeepingLeader, TALVO_EXE});
            screen.start("/bin/sh", args, dir.path(), env);
        } else {
            screen.start(TALVO_EXE, args, dir.path(), env);
        }
    }
    // The exit status as the keeping leader saw it.
    std::string leaderSaw(PtyScreen& screen, int timeoutMs) {
        screen.waitFor([&] { return !dir.read("status").empty(); }, timeoutMs);
        return dir.read("status");
    }
    // The recovery file holds the setup with key 1,1 cleared.
    bool recoveredTheChange() {
        const std::string bytes = dir.read("X.KBD.recovered");
        if (bytes.size() != kGeneration3Size) return false;
        KeyboardSetup s;
        s.newSetup();
        decodeSetupFile(s, SetupGeneration::third, bytes);
        return s.keyAt(1, 1).lower().empty();
    }
};

TEST_F(Recovery, EveryEndingButExitKeepsTheChangesNotSaved) {
    const std::string file = dir.read("X.KBD");
    struct Case {
        Ending ending;
        int signal;
    };
    for (const Case& c : {Case{Ending::sigterm, SIGTERM}, Case{Ending::sighup, SIGHUP},
                          Case{Ending::sigint, SIGINT}, Case{Ending::ctrlCAtNotice, SIGINT},
                          Case{Ending::hangUp, SIGHUP}}) {
        const int n = static_cast<int>(c.ending);
        std::filesystem::remove(dir.file("X.KBD.recovered"));
        dir.write("status", "");
        PtyScreen screen;
        start(screen, c.ending == Ending::hangUp);
        ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << n << screen.text();
        screen.key(kDel);  // key 1,1 cleared, not saved
        switch (c.ending) {
            case Ending::ctrlCAtNotice:
                screen.resize(20, 60);
                ASSERT_TRUE(screen.waitForText("press Ctrl-C to leave TALVO.")) << screen.text();
                screen.send(kCtrlC);
                [[fallthrough]];
            case Ending::sigterm:
            case Ending::sighup:
            case Ending::sigint:
                if (c.ending != Ending::ctrlCAtNotice) screen.signal(c.signal);
                EXPECT_EQ(screen.waitExit(), 128 + c.signal) << n;
                // Said on the terminal given back.
                EXPECT_NE(screen.rawOutput().find("talvo: the changes not saved are in " +
                                                  dir.file("X.KBD.recovered")),
                          std::string::npos)
                    << n;
                break;
            case Ending::hangUp:
                screen.hangUp();
                // At once, as vim, mc and htop end: not asleep for ever.
                EXPECT_EQ(leaderSaw(screen, 3000), "ended: " + std::to_string(128 + SIGHUP) + "\n");
                break;
        }
        EXPECT_TRUE(recoveredTheChange()) << n;
        EXPECT_EQ(dir.read("X.KBD"), file) << n;
    }

    // The next start names the file and how to compare it; the comparison shows the change.
    PtyScreen screen;
    start(screen, false);
    ASSERT_TRUE(screen.waitForText("Compare:  kbdtool diff X.KBD X.KBD.recovered"))
        << screen.text();
    const ProgramResult diff =
        runProgram(KBDTOOL_EXE, {"diff", "X.KBD", "X.KBD.recovered"}, dir.path());
    EXPECT_EQ(diff.exitCode, 1) << diff.out << diff.err;
    EXPECT_NE(diff.out.find("1,1,1"), std::string::npos) << diff.out;
}

TEST_F(Recovery, WithNoChangesNothingIsWritten) {
    PtyScreen screen;
    start(screen, false);
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    screen.key(kDel);
    screen.key(kCtrlZ);  // back to what the file holds
    screen.signal(SIGTERM);
    EXPECT_EQ(screen.waitExit(), 128 + SIGTERM);
    EXPECT_FALSE(dir.exists("X.KBD.recovered"));
    EXPECT_EQ(screen.rawOutput().find("talvo: the changes"), std::string::npos);
}

TEST_F(Recovery, ABatchRunWaitingOnTheTerminalEndsWhenItHangsUp) {
    // Over the keyboard interface without a backend the keys come from the terminal: the run
    // waits 15 seconds for the keyboard's program mode.
    PtyScreen screen;
    start(screen, true, {"X", "/K", "/B"});
    ASSERT_TRUE(screen.waitForText("Waiting")) << screen.text();
    screen.hangUp();
    EXPECT_EQ(leaderSaw(screen, 3000), "ended: " + std::to_string(128 + SIGHUP) + "\n");
}

}  // namespace
}  // namespace talvo::test
