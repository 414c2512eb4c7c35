// The test window of the built program in a pseudo-terminal: in one that speaks the kitty
// keyboard protocol, as kitty, foot or WezTerm do, lone modifiers, Num Lock and Scroll Lock are
// logged by name; in any, the log survives a resize of the terminal.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

constexpr const char* kKittyAnswer = "\x1b[?0u";  // the answer to the program's query
constexpr const char* kKittyPush = "\x1b[>11u";   // what the program then asks for
constexpr const char* kKittyPop = "\x1b[<u";

struct KittyTestWindow : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    // A key press (or release) taken by the program before the next.
    void send(const std::string& bytes) { screen.key(bytes); }
    // A key held down for `ms` (the program tells a press from a hold by time), then released.
    void hold(int key, int mods, int ms = 120) {
        screen.send("\x1b[" + std::to_string(key) + ";" + std::to_string(mods) + "u");
        screen.pump(ms);
        send("\x1b[" + std::to_string(key) + ";1:3u");
    }
    std::string logLine(int line = 1) { return screen.line(2 + line); }
};

TEST_F(KittyTestWindow, LogsEveryKeyAndClosesWithAltF3AfterAlt) {
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    screen.start(TALVO_EXE, {"X"}, dir.path(), {{"TALVO_COM1", "sim"}});
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    send(kKittyAnswer);
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.rawOutput().find(kKittyPush) != std::string::npos; }));
    send("\x1b[18~");  // F7
    ASSERT_TRUE(screen.waitForText("Test Keys")) << screen.text();
    hold(57441, 2);         // left Shift
    hold(57448, 5);         // right Ctrl
    hold(57443, 3);         // left Alt
    hold(57360, 129, 400);  // Num Lock, held a while: logged once
    hold(57359, 1);         // Scroll Lock
    send("\x1b[P");         // F1
    send("\x1b[27u");       // Esc
    send("\x1b[97u");       // a
    send("\x1b[13u");       // Enter
    ASSERT_TRUE(screen.waitForText("<Enter>")) << screen.text();
    EXPECT_EQ(logLine(1),
              "│║ LShftRCtrlLAltNumScrLock<F1><Esc>a<Enter>" + std::string(33, ' ') + "║ │");
    // Alt pressed first, then F3: the window closes.
    send("\x1b[57443;3u");
    send("\x1b[13;3~");
    send("\x1b[57443;1:3u");
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.text().find("Test Keys") == std::string::npos;
    })) << screen.text();
    send("\x1b[120;3u");  // Alt-X
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    send("\x1b[13u");
    EXPECT_EQ(screen.waitExit(), 0);
    EXPECT_NE(screen.rawOutput().rfind(kKittyPop), std::string::npos);
}

// A resize of the terminal redraws every window: the log comes back with it, and the next name
// follows what is there.
TEST(TestWindowEndToEnd, TheLogOutlivesAResize) {
    TempDir dir;
    writeSetup(dir, "X.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"X"}, dir.path(), {{"TALVO_COM1", "sim"}});
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    screen.key("\x1b[18~");  // F7
    ASSERT_TRUE(screen.waitForText("Test Keys")) << screen.text();
    const auto log = [&] { return screen.line(3).substr(std::string("│║").size(), 12); };
    screen.key("a");
    screen.key("b");
    screen.key("\r");
    screen.key("c");
    ASSERT_TRUE(screen.waitFor([&] { return screen.line(4).find("║c ") != std::string::npos; }))
        << screen.text();
    EXPECT_EQ(log(), " ab<Enter>  ");
    screen.resize(30, 100);
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.line(29).find("TALVO V3.41") != std::string::npos;
    })) << screen.text();
    EXPECT_EQ(log(), " ab<Enter>  ");
    screen.resize(25, 80);
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.line(24).find("TALVO V3.41") != std::string::npos;
    })) << screen.text();
    screen.settle();
    EXPECT_EQ(log(), " ab<Enter>  ");
    screen.key("d");
    ASSERT_TRUE(screen.waitFor([&] { return screen.line(4).find("║cd ") != std::string::npos; }))
        << screen.text();
    screen.key("\x1b[13;3~");  // Alt-F3
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.text().find("Test Keys") == std::string::npos;
    })) << screen.text();
    screen.key("\x1bx");
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);
}

}  // namespace
}  // namespace talvo::test
