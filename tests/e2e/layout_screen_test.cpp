// The layout window of the built program in a pseudo-terminal.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

struct LayoutScreen : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    void start(const std::string& name) {
        screen.start(TALVO_EXE, {name}, dir.path(), {{"TALVO_COM1", "sim"}});
        ASSERT_TRUE(screen.waitForText("Lower def:")) << screen.text();
    }
    // A row of the view (view-local line y), from view column x, as the screen shows it.
    std::string row(int y, int x = 0) {
        const std::string line = screen.line(y + 2);
        // The window's left frame character is one multi-byte glyph before the view.
        std::size_t at = line.find("║");
        EXPECT_NE(at, std::string::npos) << line;
        std::string rest = line.substr(at + std::string("║").size());
        // Skip x view columns (each one glyph).
        std::size_t pos = 0;
        for (int i = 0; i < x && pos < rest.size(); ++i) {
            do {
                ++pos;
            } while (pos < rest.size() && (static_cast<unsigned char>(rest[pos]) & 0xC0) == 0x80);
        }
        return rest.substr(pos);
    }
    bool starts(int y, std::string_view text, int x = 0) { return row(y, x).rfind(text, 0) == 0; }
    void quit() {
        screen.send("\x1bx");
        ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?"));
        screen.send("\r");
        EXPECT_EQ(screen.waitExit(), 0);
    }
    // After a change: No to the question whether to save it.
    void quitWithoutSaving(std::string_view file) {
        screen.send("\x1bx");
        ASSERT_TRUE(screen.waitForText("Save changes to " + std::string(file) + "?"))
            << screen.text();
        screen.send("n");
        EXPECT_EQ(screen.waitExit(), 0);
    }
};

TEST_F(LayoutScreen, Type2SetupAndACursorMove) {
    writeSetup(dir, "SHOP.KBD", KeyboardType::preh, [](KeyboardSetup& s) {
        s.keyAt(1, 1).lower() =
            "\xF9"
            "Esc\xF9";
        s.keyAt(1, 2).lower() =
            "\xF9"
            "F1\xF9";
    });
    start("SHOP");
    EXPECT_TRUE(starts(1, " ┌─────┬─────┬─────┬")) << row(1);
    EXPECT_TRUE(starts(2, " │ Esc │ F1  │     │")) << row(2);
    EXPECT_TRUE(starts(3, " ├─────┼─────┼─────┼")) << row(3);
    EXPECT_TRUE(starts(16, "  Lower def:∙Esc∙")) << row(16);
    EXPECT_TRUE(starts(20, "  Del-Clear Key  Alt-R:Toggle Repeat ")) << row(20);
    EXPECT_EQ(screen.cell(4, 3).bg, 7);  // the cursor key in blue on light grey
    EXPECT_EQ(screen.cell(4, 3).fg, 4);
    screen.send("\x1b[C");  // Right
    ASSERT_TRUE(screen.waitFor([&] { return starts(16, "  Lower def:∙F1∙"); })) << row(16);
    EXPECT_EQ(screen.cell(4, 9).bg, 7);
    EXPECT_EQ(screen.cell(4, 3).bg, 4);  // back to yellow on blue
    quit();
}

TEST_F(LayoutScreen, Type5SetupWithJoinedCaps) {
    writeSetup(dir, "CHERRY.KBD", KeyboardType::cherry, [](KeyboardSetup& s) {
        s.keyAt(2, 3).shape = kJoinRight;  // a wide key
        s.keyAt(2, 4).shape = kJoinLeft;
        s.keyAt(2, 3).lower() = "\xF9PrtScr\xF9";
        s.keyAt(4, 6).shape = kJoinBelow;  // a tall key
        s.keyAt(5, 6).shape = kJoinAbove;
    });
    start("CHERRY");
    EXPECT_TRUE(starts(3, "┼─────┴─────┼", 13)) << row(3);
    EXPECT_TRUE(starts(4, "│  PrtScr   │", 13)) << row(4);
    EXPECT_TRUE(starts(5, "┼─────┬─────┼", 13)) << row(5);
    EXPECT_TRUE(starts(9, "┤     ├", 31)) << row(9);
    EXPECT_TRUE(starts(20, "  Del-Clear Key  Alt-R:Toggle Repeat  F9-Change Key Shape")) << row(20);
    quit();
}

// Shape-move mode: the block goes one cell at a time, onto the right half of a wide key too.
TEST_F(LayoutScreen, AShapeMovesOntoTheRightHalfOfAWideKey) {
    writeSetup(dir, "CHERRY.KBD", KeyboardType::cherry, [](KeyboardSetup& s) {
        s.keyAt(3, 1).shape = kJoinRight;
        s.keyAt(3, 2).shape = kJoinLeft;
        s.keyAt(3, 1).lower() = "\xF9Wide\xF9";
    });
    start("CHERRY");
    // The label cell of key (row, column) on the screen, and whether it shows highlighted.
    const auto lit = [&](int r, int c) { return screen.cell(2 * r + 2, 6 * c - 3).bg == 7; };
    const auto waitLit = [&](int r, int c) {
        return screen.waitFor([&] { return lit(r, c); }, 2000);
    };
    screen.key("\x1b[B");  // Down twice: the wide key
    screen.key("\x1b[B");
    screen.key("\x1b[20~");  // F9
    ASSERT_TRUE(screen.waitForText("Select Shape from Menu")) << screen.text();
    screen.key("1");  // a single key
    ASSERT_TRUE(screen.waitForText("Move shape to position")) << screen.text();
    screen.key("\x1b[C");  // Right: onto the wide key's right half
    ASSERT_TRUE(waitLit(3, 2)) << screen.text();
    EXPECT_FALSE(lit(3, 1));
    screen.key("\x1b[C");
    ASSERT_TRUE(waitLit(3, 3));
    EXPECT_FALSE(lit(3, 2));
    screen.key("\x1b[D");  // Left, Down, Up: back on the right half, not on the key's origin
    screen.key("\x1b[B");
    ASSERT_TRUE(waitLit(4, 2));
    screen.key("\x1b[A");
    ASSERT_TRUE(waitLit(3, 2));
    EXPECT_FALSE(lit(3, 1));
    screen.key("\r");
    ASSERT_TRUE(screen.waitForText("Proceed with shape change (Y/N) ?")) << screen.text();
    screen.key("y");
    // Two single keys now: a bar between them, the definitions kept on the left one.
    ASSERT_TRUE(screen.waitFor([&] { return starts(6, " │Wide │     │"); })) << row(6);
    EXPECT_TRUE(starts(20, "  Del-Clear Key")) << row(20);
    quitWithoutSaving("CHERRY.KBD");
}

TEST_F(LayoutScreen, KeypadPicture) {
    writeSetup(dir, "PAD.KBD", KeyboardType::slatePad, [](KeyboardSetup& s) {
        s.keyAt(2, 5).lower() =
            "\xF9"
            "7\xF9";
    });
    start("PAD");
    EXPECT_TRUE(starts(3, "┌─────┬─────┬─────┬─────┐", 25)) << row(3);
    EXPECT_TRUE(starts(4, "│  7  │     │     │     │", 25)) << row(4);
    EXPECT_TRUE(starts(11, "└─────┴─────┴─────┴─────┘", 25)) << row(11);
    EXPECT_TRUE(starts(20, "Del-Clear Key   Alt-R:Toggle Repeat", 10)) << row(20);
    quit();
}

}  // namespace
}  // namespace talvo::test
