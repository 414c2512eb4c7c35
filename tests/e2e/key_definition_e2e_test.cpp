// Defining a key by pressing keys in the built program, and the file it saves.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

TEST(KeyDefinitionEndToEnd, KeysPressedInTheEditorAreSavedAsTheirTokens) {
    TempDir dir;
    writeSetup(dir, "SHOP.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"SHOP"}, dir.path(), {{"TALVO_COM1", "sim"}});
    ASSERT_TRUE(screen.waitForText("Lower def:")) << screen.text();
    const auto press = [&](const char* keys, std::string_view until) {
        screen.send(keys);
        ASSERT_TRUE(screen.waitForText(until)) << until << "\n" << screen.text();
    };
    screen.key("\x1b[B");  // Down
    screen.key("\x1b[C");  // Right: key 2,2
    press("\r", "1. Key Lower definition");
    press("1", "Key Entry");  // an empty definition starts in Key Entry mode
    press("a",
          "Lower def:\xE2\x88\x99"
          "a\xE2\x88\x99");
    press("\x1bOP",
          "Lower def:\xE2\x88\x99"
          "a\xE2\x88\x99"
          "F1\xE2\x88\x99");  // F1 is a key here
    screen.key("\x1b[D");     // Left: before F1
    press("\x7f",
          "Lower def:\xE2\x88\x99"
          "F1\xE2\x88\x99 ");  // Backspace removes the a
    screen.send("\r");         // stores the definition
    ASSERT_TRUE(screen.waitFor([&] { return screen.text().find("Mode :") == std::string::npos; }));
    press("\x1bOQ", "Keys layout saved.");  // F2
    screen.key("\r");
    screen.send("\x1bx");
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?"));
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);

    KeyboardSetup saved;
    saved.newSetup();
    decodeSetupFile(saved, SetupGeneration::third, dir.read("SHOP.KBD"));
    EXPECT_EQ(saved.keyAt(2, 2).lower(),
              "\xF9"
              "F1\xF9");
    EXPECT_TRUE(saved.keyAt(1, 1).lower().empty());
}

// On a terminal that speaks the kitty keyboard protocol the editor takes lone modifiers and the
// lock keys: a left Shift tapped alone is a token (also when its press and release come in one
// read), Scroll Lock switches the mode, and a letter typed with Shift held is its capital alone.
TEST(KeyDefinitionEndToEnd, OnAKittyTerminalLoneModifiersAreTokensAndScrollLockSwitchesTheMode) {
    TempDir dir;
    writeSetup(dir, "SHOP.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"SHOP"}, dir.path(), {{"TALVO_COM1", "sim"}});
    ASSERT_TRUE(screen.waitForText("Lower def:")) << screen.text();
    screen.send("\x1b[?0u\x1b[?62;c");  // kitty's answer to the program's queries
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.rawOutput().find("\x1b[>11u") != std::string::npos; }));
    const auto press = [&](const std::string& keys, std::string_view until) {
        screen.send(keys);
        ASSERT_TRUE(screen.waitForText(until)) << until << "\n" << screen.text();
    };
    const std::string dot = "\xE2\x88\x99";
    press("\x1b[13u", "1. Key Lower definition");  // Enter
    press("\x1b[49u", "Key Entry");                // 1
    press("\x1b[57441;2u\x1b[57441;1:3u", "Lower def:" + dot + "LShft" + dot);
    press("\x1b[57359u\x1b[57359;1:3u", "Key Entry");  // Scroll Lock
    screen.send("\x1b[57441;2u");                      // Shift held
    screen.send("\x1b[97;2u");                         // with a
    press("\x1b[57441;1:3u", "Lower def:" + dot + "LShft" + dot + "A" + dot);
    screen.settle();
    EXPECT_NE(screen.text().find("Lower def:" + dot + "LShft" + dot + "A" + dot + " "),
              std::string::npos)
        << screen.text();
    screen.send("\x1b[13u");  // Enter stores the definition
    ASSERT_TRUE(screen.waitFor([&] { return screen.text().find("Mode :") == std::string::npos; }));
    press("\x1bOQ", "Keys layout saved.");  // F2
    screen.key("\x1b[13u");
    press("\x1b[120;3u", "Quit ? Are you sure ?");  // Alt-X
    screen.send("\x1b[13u");
    EXPECT_EQ(screen.waitExit(), 0);

    KeyboardSetup saved;
    saved.newSetup();
    decodeSetupFile(saved, SetupGeneration::third, dir.read("SHOP.KBD"));
    EXPECT_EQ(saved.keyAt(1, 1).lower(),
              "\xF9LShft\xF9"
              "A\xF9");
}

}  // namespace
}  // namespace talvo::test
