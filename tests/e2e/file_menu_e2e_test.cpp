// The File menu's Open and Save as in a pseudo-terminal, as a person uses them: what a declined
// or failed command leaves behind.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "e2e/key_bytes.h"
#include "platform/file_system.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// Starts the program on A.KBD, brings Save as or Open to the point where it is declined or fails,
// and then saves with F2. That last save is the real check: it must go to A.KBD, and the other
// file must keep its bytes. The title and LASTFILE.DAT are checked before it, since a wrong name
// there would show where F2 is about to write. Each message box is closed with Enter before the
// next key is meant for the window behind it.
void withKeyOne(KeyboardSetup& s) {
    s.keyAt(1, 1).lower() = "\xF9q\xF9";
}

struct FileMenu : ::testing::Test {
    TempDir dir;
    PtyScreen screen;

    void start(const std::string& setup) {
        screen.start(TALVO_EXE, {setup}, dir.path(), {{"TALVO_COM1", "sim"}});
        ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    }
    void keys(std::initializer_list<const char*> ks) {
        for (const char* k : ks)
            screen.key(k);
    }
    // Types a name into a file dialog's name line, replacing what it holds.
    void typeName(const std::string& name) {
        // Forty backspaces empty the line for names of up to 40 characters.
        for (int i = 0; i < 40; ++i)
            screen.send("\x7f");
        screen.send(name);
        keys({kEnter});
    }
    void waitFor(std::string_view text) { ASSERT_TRUE(screen.waitForText(text)) << screen.text(); }
    bool titleShows(std::string_view name) {
        // Row 24 is the last of the 25, counted from 0. Callers end the name with a space, so that
        // A.KBD does not match a longer name starting the same way.
        return screen.line(24).find(std::string("│ ") + std::string(name)) != std::string::npos;
    }
    void quit() {
        keys({kAltX});
        waitFor("Quit ? Are you sure ?");
        keys({kEnter});
        EXPECT_EQ(screen.waitExit(), 0);
    }
    KeyboardSetup read(const std::string& name) {
        PosixFileSystem fs(dir.path());
        KeyboardSetup s;
        s.newSetup();
        s.resetGrid();
        // A failed read is reported, but the setup is still returned and the caller's own check
        // runs on it.
        EXPECT_EQ(readSetupFile(fs, name, s), SetupRead::loaded) << name;
        return s;
    }
};

TEST_F(FileMenu, DecliningToOverwriteKeepsTheNameAndTheOtherFile) {
    writeSetup(dir, "A.KBD", KeyboardType::preh, withKeyOne);
    writeSetup(dir, "shop5.KBD", KeyboardType::cherry);
    const std::string shop5 = dir.read("shop5.KBD");
    start("A");
    keys({kAltF, "a"});
    waitFor("Save file as");
    // Typed without an extension; the overwrite question shows that the program took it as
    // shop5.KBD.
    typeName("shop5");
    waitFor("File exists !  Overwrite file ?");
    keys({kEsc});  // Cancel
    waitFor("Keys layout not saved !!");
    keys({kEnter});
    // Declining leads back to the name dialog, so a second Escape is needed to give up the save.
    waitFor("Save file as");
    keys({kEsc});  // and no other name
    waitFor("Keys layout not saved !!");
    keys({kEnter});
    ASSERT_TRUE(screen.waitFor([&] { return titleShows("A.KBD "); })) << screen.text();
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "A.KBD\r\n");

    // F2 saves where the setup came from, not over the file the user kept.
    keys({kF2});
    waitFor("Keys layout saved.");
    keys({kEnter});
    quit();
    EXPECT_TRUE(dir.read("shop5.KBD") == shop5) << "shop5.KBD was overwritten";
    EXPECT_EQ(read("A.KBD").keyAt(1, 1).lower(), "\xF9q\xF9");
}

TEST_F(FileMenu, OpeningAFileThatIsNoSetupKeepsTheSetupAndItsName) {
    writeSetup(dir, "A.KBD", KeyboardType::preh, withKeyOne);
    dir.write("notes.txt", "shopping list\n");
    start("A");
    keys({kF3});
    waitFor("Load keys setup file");
    typeName("notes.txt");
    waitFor("Error reading file");
    keys({kEnter});
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.text().find("Error reading file") == std::string::npos;
    })) << screen.text();
    // The failed Open must leave three things alone: the name in the title, the name in
    // LASTFILE.DAT and the definition on the panel.
    EXPECT_TRUE(titleShows("A.KBD ")) << screen.line(24);
    EXPECT_EQ(dir.read("LASTFILE.DAT"), "A.KBD\r\n");
    EXPECT_NE(screen.text().find("Lower def:∙q∙"), std::string::npos) << screen.text();

    // Had the program taken over the name notes.txt, this save would write the setup over the text
    // file.
    keys({kF2});
    waitFor("Keys layout saved.");
    keys({kEnter});
    quit();
    EXPECT_TRUE(dir.read("notes.txt") == "shopping list\n") << "notes.txt was overwritten";
    EXPECT_EQ(read("A.KBD").keyAt(1, 1).lower(), "\xF9q\xF9");
}

}  // namespace
}  // namespace talvo::test
