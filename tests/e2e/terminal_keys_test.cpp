// The interactive program in a pseudo-terminal, with keys as real terminals deliver them: Esc
// presses that tmux, xterm or GNU screen join into one read, Alt as the eighth bit of a byte that
// is not UTF-8 (a default xterm or mlterm), and a terminal without an alternate screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"
#include "e2e/key_bytes.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

constexpr const char* kFileMenu = "Open...    F3";

struct TerminalKeys : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    void SetUp() override {
        writeSetup(dir, "X.KBD", KeyboardType::preh);
        screen.start(TALVO_EXE, {"X"}, dir.path(), {{"TALVO_COM1", "sim"}});
        ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    }
    bool shows(std::string_view text) const {
        return screen.text().find(text) != std::string::npos;
    }
    // Keys sent in one write, as a terminal that joins them sends them, then the program's
    // lone-Esc time-out and its redraw.
    void together(std::string_view bytes) {
        screen.send(bytes);
        screen.settle(PtyScreen::kEscapeMs + PtyScreen::kQuietMs);
    }
    void quitWith(std::string_view altX) {
        screen.key(altX);
        ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
        screen.key(kEnter);
        EXPECT_EQ(screen.waitExit(), 0);
    }
};

TEST_F(TerminalKeys, TwoEscPressesInOneReadCloseTheFileMenu) {
    screen.key(kAltF);
    ASSERT_TRUE(screen.waitForText(kFileMenu)) << screen.text();
    together("\x1b\x1b");
    // The first closes the menu box, the second leaves the menu bar (grey again).
    EXPECT_TRUE(screen.waitFor([&] { return !shows(kFileMenu) && screen.cell(0, 6).bg == 7; }))
        << screen.text();
    EXPECT_TRUE(shows("Define Keyboard Layout"));
    quitWith("\x1bx");
}

TEST_F(TerminalKeys, TheTestWindowLogsJoinedPressesAndAltAsTheEighthBit) {
    screen.key(kF7);
    ASSERT_TRUE(screen.waitForText("Test Keys")) << screen.text();
    together("\x1b\x1b");    // two Esc presses
    together("\x1b\x1b[C");  // Esc before a whole sequence: Alt-Right, as rxvt sends it
    together("\xe1");        // Alt-A as the eighth bit (it was logged as á)
    together("\xc3\xa6");    // æ typed in UTF-8 stays æ
    together("\xf8");        // Alt-X as the eighth bit
    ASSERT_TRUE(screen.waitForText("<AltX>")) << screen.text();
    const std::string logged = "│║ <Esc><Esc><AltRight><AltA>æ<AltX> ";  // and nothing else
    EXPECT_EQ(screen.line(3).substr(0, logged.size()), logged);
}

TEST_F(TerminalKeys, AltAsTheEighthBitOpensMenusAndQuitsAndMetaSendsEscapeIsAskedFor) {
    // Asked for once the terminal names itself as xterm, saved first; put back at the end.
    const std::string& out = screen.rawOutput();
    EXPECT_EQ(out.find("1036"), std::string::npos);
    screen.send("\x1bP>|XTerm(379)\x1b\\");
    ASSERT_TRUE(screen.waitFor([&] { return out.find("\x1b[?1036h") != std::string::npos; }));
    const auto set = out.find("\x1b[?1036h");
    EXPECT_LT(out.find("\x1b[?1036s"), set);
    screen.key("\xe6");  // Alt-F from a terminal that sets the eighth bit
    ASSERT_TRUE(screen.waitForText(kFileMenu)) << screen.text();
    together("\x1b\x1b");
    ASSERT_TRUE(screen.waitFor([&] { return !shows(kFileMenu); })) << screen.text();
    quitWith("\xf8");  // Alt-X
    EXPECT_GT(out.rfind("\x1b[?1036r"), out.rfind("\x1b[?1036h"));
}

TEST_F(TerminalKeys, LeavingClearsATerminalThatHasNoAlternateScreen) {
    // The pseudo-terminal's screen has no alternate screen, as GNU screen by default: what the
    // program drew stays unless it is cleared, and the cursor goes home for the shell's prompt.
    quitWith("\x1bx");
    EXPECT_EQ(screen.text().find_first_not_of(" \n"), std::string::npos) << screen.text();
}

}  // namespace
}  // namespace talvo::test
