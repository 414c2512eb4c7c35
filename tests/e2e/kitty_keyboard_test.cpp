// The kitty keyboard protocol with the interactive program in a pseudo-terminal that answers
// like kitty: the flags are pushed when the terminal offers the protocol, and popped again on
// every way out (the end, a signal, a crash), around the DOS shell and around a stop.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

constexpr const char* kPush = "\x1b[>11u";
constexpr const char* kPop = "\x1b[<u";
// Keys as kitty sends them with the flags pushed.
constexpr const char* kAltX = "\x1b[120;3u";
constexpr const char* kAltF = "\x1b[102;3u";
constexpr const char* kEnter = "\x1b[13u";
constexpr const char* kD = "\x1b[100u";

int count(const std::string& text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Starts the program and answers its query as kitty does; true when the flags were pushed.
bool startOnKitty(PtyScreen& screen, const TempDir& dir) {
    writeSetup(dir, "K.KBD", KeyboardType::cherry);
    screen.start(TALVO_EXE, {"K"}, dir.path(), {{"TALVO_COM1", "sim"}, {"COMSPEC", "/bin/true"}});
    if (!screen.waitForText("Define Keyboard Layout")) return false;
    if (screen.rawOutput().find("\x1b[?u") == std::string::npos) return false;
    screen.send("\x1b[?0u\x1b[?62;22c");
    return screen.waitFor([&] { return count(screen.rawOutput(), kPush) == 1; });
}

// The flags were popped after they were last pushed.
bool poppedLast(const PtyScreen& screen) {
    const std::string& out = screen.rawOutput();
    const auto pop = out.rfind(kPop);
    return pop != std::string::npos && pop > out.rfind(kPush);
}

TEST(KittyTerminal, PoppedAroundTheShellAndAStopAndAtTheEnd) {
    TempDir dir;
    PtyScreen screen;
    ASSERT_TRUE(startOnKitty(screen, dir)) << screen.text();
    const auto pushes = [&] { return count(screen.rawOutput(), kPush); };
    const auto pops = [&] { return count(screen.rawOutput(), kPop); };
    const auto key = [&](const char* k) { screen.key(k); };
    key(kAltF);
    ASSERT_TRUE(screen.waitForText("DOS shell")) << screen.text();
    key(kD);  // the shell (here /bin/true) runs with the terminal as the user left it
    ASSERT_TRUE(screen.waitFor([&] { return pushes() == 2; })) << screen.text();
    EXPECT_EQ(pops(), 1);
    screen.signal(SIGTSTP);
    ASSERT_TRUE(screen.waitFor([&] { return pops() == 2; }));
    screen.signal(SIGCONT);
    ASSERT_TRUE(screen.waitFor([&] { return pushes() == 3; }));
    key(kAltX);
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    key(kEnter);
    EXPECT_EQ(screen.waitExit(), 0);
    EXPECT_EQ(pops(), 3);
    EXPECT_TRUE(poppedLast(screen));
}

TEST(KittyTerminal, PoppedWhenASignalOrACrashEndsTheProgram) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
        TempDir dir;
        PtyScreen screen;
        ASSERT_TRUE(startOnKitty(screen, dir)) << sig << screen.text();
        screen.signal(sig);
        const int code = screen.waitExit();
        EXPECT_TRUE(poppedLast(screen)) << sig;
        const std::string& out = screen.rawOutput();
        const auto left = out.rfind("\x1b[?1049l");
        EXPECT_NE(left, std::string::npos) << sig;
#if defined(__SANITIZE_ADDRESS__)
        // The address sanitizer's handler for the fault, which ran before the program's, runs
        // after it: its report comes on the terminal given back, and it ends the program.
        if (sig == SIGSEGV) {
            EXPECT_EQ(code, 1);
            EXPECT_NE(out.find("AddressSanitizer", left), std::string::npos);
            continue;
        }
#endif
        EXPECT_EQ(code, 128 + sig) << sig;
    }
}

}  // namespace
}  // namespace talvo::test
