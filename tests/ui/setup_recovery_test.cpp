// The recovery file in the interactive program: the setup as it stands is ready for an ending
// by a signal or a hang-up exactly while it has changes not saved, beside its file under a name
// the file dialogs do not list; and a setup begun with such a file says so.
#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "platform/recovery_file.h"
#include "tui/file_names.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

struct Recovery : UiFixture {
    Recovery() {
        writeSetup("X.KBD", KeyboardType::preh,
                   [](KeyboardSetup& s) { s.keyAt(1, 1).lower() = "\xF9q\xF9"; });
    }
    // What an ending would write when the script reaches this point.
    void expectWritten(RecoveryWrite what) {
        vt.action([what] { EXPECT_EQ(writeRecoveryFile(), what); });
    }
    void expectShown(std::string_view text, bool shown = true) {
        vt.action([this, text = std::string(text), shown] {
            program->application().flushScreen();
            EXPECT_EQ(screenShows(vt, text), shown) << text << [&] {
                std::string all;
                for (const std::string& row : screenRows(vt))
                    all += row + "\n";
                return all;
            }();
        });
    }
};

TEST_F(Recovery, TheSetupIsReadyBesideItsFileOnlyWhileItHasChangesNotSaved) {
    const std::string file = t.tp.dir.read("X.KBD");
    expectWritten(RecoveryWrite::nothing);
    vt.key(kbDel);
    vt.action([this, file] {
        EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::written);
        EXPECT_EQ(t.tp.dir.read("X.KBD.recovered"), encodeSetupFile(t.ctx.setup));
        EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());
        EXPECT_EQ(t.tp.dir.read("X.KBD"), file);  // never the setup file itself
        EXPECT_FALSE(tui::matchWildcard("*.KBD", "X.KBD.recovered"));  // not in the file list
    });
    vt.key(kbCtrlZ);  // back to what the file holds
    expectWritten(RecoveryWrite::nothing);
    vt.key(kbCtrlY);
    expectWritten(RecoveryWrite::written);
    vt.key(kbF2);
    expectShown("Keys layout saved.");
    vt.key(kbEnter);
    expectWritten(RecoveryWrite::nothing);
    vt.key(kbCtrlZ);
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    // The program has ended normally: nothing is left for a signal to write.
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::nothing);
}

TEST_F(Recovery, ASetupBegunWithARecoveryFileSaysSoAndHowToCompareIt) {
    t.tp.dir.write("X.KBD.recovered", encodeSetupFile(KeyboardSetup{}));
    writeSetup("Y.KBD", KeyboardType::cherry);
    t.tp.dir.write("Y.KBD.recovered", encodeSetupFile(KeyboardSetup{}));
    // Over the layout window, which opens first as ever.
    expectShown("Define Keyboard Layout");
    expectShown("that were not saved when TALVO");
    expectShown("last ended are in X.KBD.recovered.");
    expectShown("Compare:  kbdtool diff X.KBD X.KBD.recovered");
    expectShown("Keep them: open X.KBD.recovered, save it as X.KBD.");
    vt.key(kbEnter);
    expectShown("kbdtool diff", false);
    // Opened from the file dialog, whose full name lies in the current directory.
    vt.key(kbF3);
    vt.type("Y.KBD");
    vt.key(kbEnter);
    expectShown("Compare:  kbdtool diff Y.KBD Y.KBD.recovered");
    vt.key(kbEnter);
    quit();
    EXPECT_EQ(run({"x"}), 0);
}

}  // namespace
}  // namespace talvo::test
