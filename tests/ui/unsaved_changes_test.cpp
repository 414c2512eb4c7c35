// The user's changes in the whole program: Exit, New and Open ask to save them (and only them),
// and Ctrl-Z and Ctrl-Y on the desktop take back the options and the stripe reader's settings.
#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "keys/keys_file_import.h"
#include "platform/pc_keyboard.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

constexpr const char* kSaveQuestion = "Save changes to X.KBD?";

struct Changes : UiFixture {
    Changes() {
        writeSetup("X.KBD", KeyboardType::preh,
                   [](KeyboardSetup& s) { s.keyAt(1, 1).lower() = "\xF9q\xF9"; });
        // The keys read from the terminal, as in talvo: the key fields of MSR Configure too.
        parts.createApplication = [this](Context& c) {
            auto p = std::make_unique<InteractiveProgram>(c, vt, PcKeyboardFrom::terminal);
            program = p.get();
            return p;
        };
    }
    std::string file() { return t.tp.dir.read("X.KBD"); }
    // Whether the screen shows `text` when the script reaches this point.
    void expectShown(std::string_view text, bool shown = true) {
        vt.action([this, text = std::string(text), shown] {
            program->application().flushScreen();
            EXPECT_EQ(screenShows(vt, text), shown) << text;
        });
    }
};

TEST_F(Changes, ExitAsksToSaveOnlyWhatChanged) {
    const std::string loaded = file();
    vt.key(kbDel);  // the key at the cursor
    vt.key(kbAltX);
    expectShown(kSaveQuestion);
    expectShown("Quit ?", false);  // the one question
    vt.key(kbEsc);                 // Cancel stays
    expectShown(kSaveQuestion, false);
    vt.key(kbCtrlZ);  // back to what the file holds: nothing to save
    vt.key(kbAltX);
    expectShown("Quit ? Are you sure ?");
    vt.key(kbEsc);
    vt.key(kbCtrlY);
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(file(), loaded);
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());
}

TEST_F(Changes, AChangeMadeBackAsksOnlyTheQuitQuestion) {
    vt.keys({kbAltR, kbAltR});  // the repeat flag on and off: two steps
    vt.key(kbAltX);
    expectShown(kSaveQuestion, false);
    expectShown("Quit ? Are you sure ?");
    vt.key(kbEnter);
    EXPECT_EQ(run({"x"}), 0);
}

TEST_F(Changes, YesSavesBeforeItQuitsAndASaveCountsAsSaved) {
    vt.key(kbDel);
    vt.key(kbAltX);
    vt.type("y");
    expectShown("Keys layout saved.");
    vt.key(kbEnter);
    EXPECT_EQ(run({"x"}), 0);
    KeyboardSetup saved;
    ASSERT_EQ(readSetupFile(t.tp.files, "X.KBD", saved), SetupRead::loaded);
    EXPECT_TRUE(saved.keyAt(1, 1).lower().empty());
}

TEST_F(Changes, NewAndOpenAskFirstAndStartAFreshHistory) {
    writeSetup("Y.KBD", KeyboardType::cherry);
    vt.key(kbDel);
    vt.keys({kbAltF, 'n'});
    expectShown(kSaveQuestion);
    vt.key(kbEsc);  // Cancel: no new setup
    vt.action([this] { EXPECT_TRUE(t.ctx.setup.setupFileName.str().ends_with("X.KBD")); });
    vt.keys({kbF3});
    vt.type("n");  // No: the Open dialog comes
    vt.action([this] { EXPECT_TRUE(program->application().editing().unsaved()); });
    vt.type("Y.KBD");
    vt.key(kbEnter);
    vt.key(kbCtrlZ);  // nothing of X.KBD comes back into Y.KBD
    vt.action([this] {
        EXPECT_TRUE(t.ctx.setup.setupFileName.str().ends_with("Y.KBD"));
        EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());
        EXPECT_FALSE(program->application().editing().unsaved());
    });
    quit();  // nothing changed in Y.KBD: the quit question
    EXPECT_EQ(run({"x"}), 0);
}

TEST_F(Changes, TheDesktopTakesBackTheOptionsAndTheStripeReader) {
    vt.key(kbAltF3);       // the configuration dialogs need the layout window closed
    vt.keys({kbF6, 'o'});  // ORVEK-E ... the first item with O: Preh, the type it has
    vt.keys({kbDown, kbDown, kbDown, kbEnter});  // Cherry
    expectShown("ORVEK-E/Cherry");
    vt.key(kbF4);
    vt.keys({kbTab, kbTab, kbTab});  // the empty header field
    vt.type("h");
    vt.key(kbEnter);  // written at once
    vt.key(kbEsc);    // and the dialog cancelled: still a change
    vt.action([this] { EXPECT_EQ(t.ctx.setup.msr.headerKey, "\xF9h\xF9"); });
    vt.key(kbCtrlZ);
    vt.action([this] { EXPECT_TRUE(t.ctx.setup.msr.headerKey.empty()); });
    vt.key(kbCtrlZ);
    expectShown("ORVEK-E/Preh");
    vt.key(kbCtrlZ, kModShift);  // Ctrl-Shift-Z redoes
    expectShown("ORVEK-E/Cherry");
    vt.action([this] { EXPECT_EQ(t.ctx.setup.options.keyboardType, KeyboardType::cherry); });
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
}

TEST_F(Changes, AKeysFileMergedAtStartIsAChange) {
    parts.importKeysFile = importKeysFile;
    t.tp.dir.write("K.TXT", "1,2,1,a\r\n");
    vt.key(kbAltX);
    expectShown(kSaveQuestion);
    vt.type("n");
    EXPECT_EQ(run({"x", "/I=K.TXT"}), 0);
}

}  // namespace
}  // namespace talvo::test
