// The keyboard type and a stripe-reader key changed in the built program's dialogs, and the file
// it saves.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

TEST(ConfigureDialogsEndToEnd, TypeAndHeaderKeyAreSaved) {
    TempDir dir;
    writeSetup(dir, "SHOP.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"SHOP"}, dir.path(), {{"TALVO_COM1", "sim"}});
    ASSERT_TRUE(screen.waitForText("Lower def:")) << screen.text();
    const auto send = [&](const char* keys) { screen.key(keys); };
    const auto until = [&](std::string_view text) {
        ASSERT_TRUE(screen.waitForText(text)) << text << "\n" << screen.text();
    };
    send("\x1b");  // closes the layout window: the configure dialogs are greyed while it is open
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.text().find("Lower def:") == std::string::npos; }));
    send("\x1b[17~");  // F6
    until("Keyboard Configure");
    send("\x1b[B");  // from ORVEK-E Preh to Reserved, Slate and Cherry
    send("\x1b[B");
    send("\x1b[B");
    send("\r");  // the default button
    until("ORVEK-E/Cherry");
    send("\x1bOS");  // F4
    until("MSR Configure");
    send("\t");  // options
    send("\t");  // data play delay
    send("\t");  // the header key
    send("h");   // an empty field enters its first key at once
    until("Mode :");
    send("\t");  // ends the field, writes it and moves on
    send("\t");  // inter-tracks
    send("\t");  // trailer
    send("\t");  // OK
    send("\r");
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.text().find("MSR Configure") == std::string::npos; }));
    send("\x1bOQ");  // F2
    until("Keys layout saved.");
    send("\r");
    send("\x1bx");
    until("Quit ? Are you sure ?");
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);

    KeyboardSetup saved;
    saved.newSetup();
    decodeSetupFile(saved, SetupGeneration::third, dir.read("SHOP.KBD"));
    EXPECT_EQ(saved.options.keyboardType, KeyboardType::cherry);
    EXPECT_EQ(saved.msr.headerKey, "\xF9h\xF9");
    EXPECT_EQ(saved.msr.separatorKey, "\xF9=\xF9");
}

}  // namespace
}  // namespace talvo::test
