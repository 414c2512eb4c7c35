// Defining a key by pressing keys in the built program, and the file it saves.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

TEST(KeyDefinitionEndToEnd, KeysPressedInTheEditorAreSavedAsTheirTokens) {
    TempDir dir;
    writeSetup(dir, "SHOP.KBD", kPreh);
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
    decodeSetupFile(saved, 3, dir.read("SHOP.KBD"));
    EXPECT_EQ(saved.keyAt(2, 2).lower(),
              "\xF9"
              "F1\xF9");
    EXPECT_TRUE(saved.keyAt(1, 1).lower().empty());
}

}  // namespace
}  // namespace talvo::test
