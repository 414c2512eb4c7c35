// talvo --check as a user runs it: in a pseudo-terminal with the keys typed there, and in a tmux
// pane into which kbdsim, programmed over its pseudo-terminal by talvo /B, types what its keys
// hold.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "commanded_kbdsim.h"
#include "e2e_support.h"
#include "support/pty_screen.h"
#include "support/setup_building.h"

namespace talvo::test {
namespace {

// A click on the Done button (screen column 71, row 20, 1-based as SGR mouse reports count).
const std::string kDonePress = "\x1b[<0;71;20M";
// SGR mouse reports end in M for a press and in m for a release; the position is the same, so the
// two make one click.
const std::string kDoneRelease = "\x1b[<0;71;20m";

// Tries the condition every 20 ms until it holds or the time is up, for states that change in
// another process.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try, so that a condition that came true during the final sleep still counts.
    return condition();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three keys of two letters each, which the check asks for by row and then column: 1,1, then 1,2,
// then 2,3.
void writeThreeKeys(const TempDir& dir) {
    writeSetup(dir, "SHOP.KBD", KeyboardType::cherry, [](KeyboardSetup& s) {
        s.keyAt(1, 1).lower() = def("ab");
        s.keyAt(1, 2).lower() = def("cd");
        s.keyAt(2, 3).lower() = def("ef");
    });
}

TEST(KeyboardCheckEndToEnd, ThreeKeysTypedInAPseudoTerminal) {
    TempDir dir;
    writeThreeKeys(dir);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"--check", "SHOP", "--report", "report.csv"}, dir.path());
    ASSERT_TRUE(screen.waitForText("Next: press key 1,1  Lower")) << screen.text();
    EXPECT_TRUE(screen.waitForText("0 of 3 pass"));
    // Waits for the key's line in the report before the caller sends more, so the letters of one
    // key are judged before those of the next arrive. It also shows that the report is written
    // while the check runs, not only at its end.
    const auto typed = [&](const char* keys, const char* line) {
        screen.send(keys);
        return screen.waitFor([&] { return contains(dir.read("report.csv"), line); });
    };
    ASSERT_TRUE(typed("ab", "1,1,1,ab,ab,pass\n")) << dir.read("report.csv");
    // A wrong key is recorded as a failure and the check moves on to 2,3 without asking for 1,2
    // again.
    ASSERT_TRUE(typed("xx", "1,2,1,cd,xx,fail\n")) << dir.read("report.csv");
    ASSERT_TRUE(typed("ef", "2,3,1,ef,ef,pass\n")) << dir.read("report.csv");
    EXPECT_TRUE(screen.waitForText("2 of 3 pass")) << screen.text();
    EXPECT_TRUE(screen.waitForText("All keys checked")) << screen.text();
    screen.send(kDonePress + kDoneRelease);
    EXPECT_EQ(screen.waitExit(), 1);  // a key failed
    EXPECT_EQ(dir.read("report.csv"),
              "row,col,level,expected,typed,result\n"
              "1,1,1,ab,ab,pass\n"
              "1,2,1,cd,xx,fail\n"
              "2,3,1,ef,ef,pass\n");
    EXPECT_FALSE(dir.exists("LASTFILE.DAT"));  // a check changes nothing
}

TEST(KeyboardCheckEndToEnd, AKilledCheckLeavesAWholeReport) {
    TempDir dir;
    writeThreeKeys(dir);
    for (int sig : {SIGTERM, SIGHUP}) {
        PtyScreen screen;
        screen.start(TALVO_EXE, {"--check", "SHOP", "--report", "report.csv"}, dir.path());
        ASSERT_TRUE(screen.waitForText("0 of 3 pass")) << screen.text();
        screen.send("ab");
        ASSERT_TRUE(screen.waitFor([&] { return contains(dir.read("report.csv"), ",pass\n"); }));
        // One letter of cd is not a result: the report gives key 1,2 as missing with nothing
        // typed, just like key 2,3, which was never reached.
        screen.send("c");  // the next key half typed
        screen.signal(sig);
        // The shell's convention for a death by signal: 143 for SIGTERM (15) and 129 for SIGHUP
        // (1).
        EXPECT_EQ(screen.waitExit(), 128 + sig);
        EXPECT_EQ(dir.read("report.csv"),
                  "row,col,level,expected,typed,result\n"
                  "1,1,1,ab,ab,pass\n"
                  "1,2,1,cd,,missing\n"
                  "2,3,1,ef,,missing\n");
    }
}

// A detached tmux server of its own, 80 x 25, running one command in its one pane.
struct TmuxPane {
    // The process id and the counter give each server a socket name of its own, so test programs
    // running side by side, and panes within one, do not meet. Reading /dev/null as the
    // configuration keeps the user's tmux settings out.
    TmuxPane(const TempDir& dir, const std::string& command)
        : name("talvo-check-" + std::to_string(::getpid()) + "-" + std::to_string(++count)) {
        tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", dir.path(),
              command},
             dir);
        socket = tmux({"display-message", "-p", "#{socket_path}"}, dir);
        // The path ends in a newline as tmux prints it, which would spoil the TMUX value built
        // from it.
        while (!socket.empty() && socket.back() == '\n')
            socket.pop_back();
    }
    // The server is detached and would outlive the test. tmpDir still exists here, since members
    // are destroyed only after this body has run.
    ~TmuxPane() { tmux({"kill-server"}, tmpDir); }
    std::string tmux(std::vector<std::string> args, const TempDir& dir) const {
        // With -L in front, every command goes to this server and not to one the user may be
        // running.
        args.insert(args.begin(), {"-L", name});
        return runProgram(TMUX_EXE, args, dir.path()).out;
    }
    std::string screen() const { return tmux({"capture-pane", "-p", "-t", "%0"}, tmpDir); }
    // TMUX as a program inside this server would see it: tmux commands reach this server.
    std::string environment() const { return socket + ",0,0"; }

    static inline int count = 0;
    TempDir tmpDir;
    std::string name;
    std::string socket;
};

struct KbdsimChecks : ::testing::Test {
    TempDir dir;

    // The check of CHECK.KBD in a tmux pane, typed into by kbdsim (told the PC's layout),
    // which talvo /B programmed with SHOP.KBD.
    struct Walk {
        std::string report;
        std::string screen;
        int exitCode = -1;
    };
    // SHOP.KBD and CHECK.KBD must be in dir before the call. Each entry in keys is a row, a column
    // and optionally a level, given to kbdsim's type command. Call it once per test: exit.txt from
    // an earlier walk would end the wait for the exit code at once.
    Walk walk(const std::vector<std::string>& keys, int pcLanguage = 0) {
        // The pane comes first because kbdsim needs its TMUX value, and being declared first it is
        // also destroyed last. The shell stays behind the check to save its exit code, which tmux
        // would not hand over.
        TmuxPane pane(
            dir, std::string(TALVO_EXE) + " --check CHECK --report report.csv; echo $? > exit.txt");
        CommandedKbdsim typist(dir, {"--language", std::to_string(pcLanguage), "--tmux", "%0"},
                               {{"TMUX", pane.environment()}});
        const auto run =
            runProgram(TALVO_EXE, {"SHOP", "/B", "/Q"}, dir.path(), {{"TALVO_COM1", typist.path}});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        // Keys typed before the check has drawn its prompt could be lost, so typing starts only
        // once it shows.
        EXPECT_TRUE(eventually([&] { return contains(pane.screen(), "Next: press key"); }))
            << pane.screen();
        int judged = 0;
        for (const std::string& key : keys) {
            EXPECT_NE(typist.ask("type " + key).rfind("error", 0), 0u) << key;
            ++judged;
            EXPECT_TRUE(eventually([&] {
                std::istringstream in(dir.read("report.csv"));
                std::string line;
                int done = 0;
                // Counts the lines that do not end in missing, whether pass or fail. The header
                // ends in result and so counts too: after the first key there are 2 such lines,
                // and 2 - 1 reaches judged = 1.
                while (std::getline(in, line))
                    done += line.size() > 5 && line.substr(line.size() - 7) != "missing";
                return done - 1 >= judged;  // the header counts once
            })) << key
                << "\n"
                << dir.read("report.csv");
        }
        Walk w;
        w.screen = pane.screen();
        // With -H tmux takes each argument as the hex code of one character, so the click arrives
        // byte for byte, its escape as 1b, and is not read as key names.
        std::vector<std::string> click = {"send-keys", "-t", "%0", "-H"};
        for (char c : kDonePress + kDoneRelease) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
            click.emplace_back(hex);
        }
        pane.tmux(click, dir);
        EXPECT_TRUE(eventually([&] { return dir.exists("exit.txt"); }));
        w.exitCode = std::stoi("0" + dir.read("exit.txt"));
        w.report = dir.read("report.csv");
        // The end of its input is what tells kbdsim to finish; it then has ten seconds to exit
        // with 0.
        typist.process.closeInput();
        EXPECT_EQ(typist.process.wait(10000), 0);
        return w;
    }
};

// Five definitions on four keys, key 1,1 having two levels. The edit runs last, just before
// encoding, so it can replace any of them.
void writeShop(const TempDir& dir, const char* name, void (*edit)(KeyboardSetup&) = nullptr) {
    KeyboardSetup s = newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("[F1]101[Enter]");
    s.keyAt(1, 1).level(KeyLevel::func1) = def("[AltF4]");
    s.keyAt(2, 5).lower() = def("[Pad 7]");
    s.keyAt(3, 2).lower() = def("Tacos 4.50[Tab]");
    s.keyAt(4, 4).lower() = def("VOID");
    if (edit) edit(s);
    dir.write(name, encodeSetupFile(s));
}

TEST_F(KbdsimChecks, EveryKeyKbdsimTypesPasses) {
    writeShop(dir, "SHOP.KBD");
    writeShop(dir, "CHECK.KBD");
    const Walk w = walk({"1 1", "1 1 func1", "2 5", "3 2", "4 4"});
    EXPECT_EQ(w.report,
              "row,col,level,expected,typed,result\n"
              "1,1,1,[F1]101[Enter],[F1]101[Enter],pass\n"
              "1,1,2,[AltF4],[AltF4],pass\n"
              "2,5,1,[Pad 7],[Pad 7],pass\n"
              "3,2,1,Tacos 4.50[Tab],Tacos 4.50[Tab],pass\n"
              "4,4,1,VOID,VOID,pass\n");
    EXPECT_EQ(w.exitCode, 0);
    EXPECT_TRUE(contains(w.screen, "5 of 5 pass")) << w.screen;
}

TEST_F(KbdsimChecks, AKeyChangedAfterProgrammingFailsAlone) {
    writeShop(dir, "SHOP.KBD");
    // Only the file being checked changes. kbdsim was programmed from SHOP.KBD and still types
    // 4.50 where 5.50 is expected, so that one line fails and the other four pass.
    writeShop(dir, "CHECK.KBD",
              [](KeyboardSetup& s) { s.keyAt(3, 2).lower() = def("Tacos 5.50[Tab]"); });
    const Walk w = walk({"1 1", "1 1 func1", "2 5", "3 2", "4 4"});
    EXPECT_EQ(w.report,
              "row,col,level,expected,typed,result\n"
              "1,1,1,[F1]101[Enter],[F1]101[Enter],pass\n"
              "1,1,2,[AltF4],[AltF4],pass\n"
              "2,5,1,[Pad 7],[Pad 7],pass\n"
              "3,2,1,Tacos 5.50[Tab],Tacos 4.50[Tab],fail\n"
              "4,4,1,VOID,VOID,pass\n");
    EXPECT_EQ(w.exitCode, 1);
    EXPECT_TRUE(contains(w.screen, "4 of 5 pass")) << w.screen;
}

TEST_F(KbdsimChecks, ALanguageMismatchIsNamed) {
    // A setup for Germany, checked on a PC with the US layout: the keys of y and z change places.
    const auto german = [](KeyboardSetup& s) {
        // Starts again from an empty setup, then uses the German layout both for the option and
        // for turning the text into a definition, so the two agree.
        s = newSetupOfType(KeyboardType::cherry);
        s.options.language = KeyboardLanguage::germany;
        s.keyAt(1, 1).lower() = bracketToDefinition("Zeitzone", KeyboardLanguage::germany).value();
    };
    writeSetup(dir, "SHOP.KBD", KeyboardType::cherry, german);
    writeSetup(dir, "CHECK.KBD", KeyboardType::cherry, german);
    // The PC language is left at 0, the US layout, while both files hold the same German setup.
    // The mismatch thus comes from the PC alone: each z arrives as y, and Zeitzone as Yeityone.
    const Walk w = walk({"1 1"});
    EXPECT_EQ(w.report,
              "row,col,level,expected,typed,result\n"
              "1,1,1,Zeitzone,Yeityone,fail\n");
    EXPECT_TRUE(
        contains(w.screen, "This is what a PC with the USA keyboard layout types: the setup"))
        << w.screen;
    EXPECT_TRUE(contains(w.screen, "GERMANY.")) << w.screen;
}

}  // namespace
}  // namespace talvo::test
