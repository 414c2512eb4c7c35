/*
 * Runs the whole application on a virtual terminal and checks what the user would see and what
 * stays in the context afterwards. A test writes its setup files and queues keys, mouse events and
 * snapshots first; run() then starts the program with the given arguments and plays that script.
 * The snapshots are filled in during the run, so they are checked only after it returns. Each
 * script ends by leaving the program, and whatever box or menu is open has to be closed before
 * that.
 */
#include <gtest/gtest.h>

#include "core/last_file.h"
#include "platform/cp437.h"
#include "ui/talvo_application.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

TEST_F(UiFixture, StartUpShowsMenusTitleAndTheLayoutWindow) {
    writeSetup("SHOP.KBD", KeyboardType::cherry);
    snap();
    quit();
    // The argument is lower case and has no extension, yet SHOP.KBD is the file opened and the
    // name shown.
    EXPECT_EQ(run({"shop"}), 0);
    ASSERT_EQ(snaps.size(), 1u);
    const auto& s = snaps[0];
    EXPECT_EQ(s[0].substr(0, 66),
              "  \xF0  File  Keyboard  MSR-reader  Test-window  Program-kbd  F1-Help");
    EXPECT_NE(s[1].find("Define Keyboard Layout"), std::string::npos);
    EXPECT_EQ(s[24].substr(1, 46), "TALVO V3.41 \xB3 SHOP.KBD     \xB3 ORVEK-E/Cherry  \xB3");
    EXPECT_TRUE(t.ctx.setup.setupFileName == "SHOP.KBD");
    EXPECT_FALSE(t.ctx.layoutWindowOpen);  // the window went with the application
}

TEST_F(UiFixture, ExitAsksOnceAndEscapeStays) {
    // The first snapshot shows the question Alt-X brings up, the second the screen after Esc. The
    // program must still be running then, or the second snapshot would not be taken.
    vt.key(kbAltX);
    snap();
    vt.key(kbEsc);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(screenShows(snaps[0], "Quit ? Are you sure ?"));
    EXPECT_FALSE(screenShows(snaps[1], "Quit ?"));
}

TEST_F(UiFixture, MissingSetupIsReportedInABoxAndNewRenamesTheSetup) {
    snap();  // the not-found box is up before the event loop runs
    vt.key(kbEnter);
    vt.keys({kbAltF, 'n'});
    snap();
    quit();
    EXPECT_EQ(run({"GONE"}), 0);
    EXPECT_EQ(t.ctx.setup.setupFileName, "NONAME.KBD");
    // New also records the name in LASTFILE.DAT, ended by CR and LF.
    EXPECT_EQ(t.tp.dir.read("LASTFILE.DAT"), "NONAME.KBD\r\n");
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_NE(snaps[1][24].find("NONAME.KBD"), std::string::npos);
}

// New and Open with the layout window open: the grid shows the setup they give at once.
TEST_F(UiFixture, NewAndOpenShowTheirSetupInTheOpenLayoutWindow) {
    // Both files define the same key, with q in one and w in the other, so that one label tells
    // which setup the grid shows.
    writeSetup("X.KBD", KeyboardType::preh,
               [](KeyboardSetup& s) { s.keyAt(1, 2).lower() = keyToken("q"); });
    writeSetup("Y.KBD", KeyboardType::preh,
               [](KeyboardSetup& s) { s.keyAt(1, 2).lower() = keyToken("w"); });
    snap();
    vt.keys({kbAltF, 'n'});
    snap();
    vt.key(kbF3);
    vt.type("Y.KBD");
    vt.key(kbEnter);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 3u);
    // The label of key 1,2 is five cells wide and starts at column 9 of screen row 4. A key
    // without a definition leaves it blank, as after New.
    const auto label12 = [](const std::vector<std::string>& rows) { return rows[4].substr(9, 5); };
    EXPECT_EQ(label12(snaps[0]), "  q  ");
    EXPECT_EQ(label12(snaps[1]), "     ");
    EXPECT_EQ(label12(snaps[2]), "  w  ");
}

TEST_F(UiFixture, DefineLayoutAsksToClearShapesOnOtherTypes) {
    writeSetup("S.KBD", KeyboardType::preh, [](KeyboardSetup& s) {
        // Two neighbouring keys joined to each other, which is enough to bring up the question.
        s.keyAt(2, 2).shape = kJoinRight;
        s.keyAt(2, 3).shape = kJoinLeft;
    });
    // Start-up posts Define layout: the question comes first; Cancel opens nothing.
    snap();
    vt.key(kbEsc);
    snap();
    quit();
    EXPECT_EQ(run({"S"}), 0);
    EXPECT_TRUE(screenShows(snaps[0], "Found Key Shape definitions !!"));
    EXPECT_FALSE(screenShows(snaps[1], "Define Keyboard Layout"));
    // Cancel leaves the shapes in the setup and sounds no tone.
    EXPECT_EQ(t.ctx.setup.keyAt(2, 2).shape, kJoinRight);
    EXPECT_TRUE(t.tp.speaker.tones().empty());
}

TEST_F(UiFixture, ClearingShapesBeepsAndTells) {
    writeSetup("S.KBD", KeyboardType::preh,
               [](KeyboardSetup& s) { s.keyAt(7, 12).shape = kJoinAbove; });
    vt.key(kbEnter);  // Yes
    snap();
    vt.key(kbEnter);  // OK
    snap();
    // Clearing the shapes changed the setup, so this test does not leave through the plain quit.
    quitWithoutSaving();
    EXPECT_EQ(run({"S"}), 0);
    EXPECT_EQ(t.ctx.setup.keyAt(7, 12).shape, 0);
    EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{2000, 200}}));
    EXPECT_TRUE(screenShows(snaps[0], "Key Shape definitions cleared!!"));
    EXPECT_TRUE(screenShows(snaps[1], "Define Keyboard Layout"));
}

TEST_F(UiFixture, F10AndF5ProgramWithoutOpeningTheMenuBar) {
    countProgramRuns();
    // Each key must start one run, which makes two. Counting stops before the keys that leave the
    // program.
    vt.keys({kbF10, kbF5});
    stopCountingProgramRuns();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(programRuns, 2);
}

TEST_F(UiFixture, LayoutWindowGreysCommandsAndAltF3ClosesIt) {
    snap();
    vt.key(kbAltF3);
    snap();
    vt.key(kbF8);  // Define layout again
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    // The window's title is on screen row 1, directly below the menu bar, so finding it there
    // means the window is open.
    auto open = [](const std::vector<std::string>& rows) {
        return rows[1].find("Define Keyboard Layout") != std::string::npos;
    };
    EXPECT_TRUE(open(snaps[0]));
    EXPECT_FALSE(open(snaps[1]));
    EXPECT_TRUE(open(snaps[2]));
}

TEST_F(UiFixture, DosShellSuspendsAndComesBack) {
    vt.keys({kbAltF, 'd'});
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(interpreter.calls, 1);
    // Equal counts show that the terminal was given up for the shell and taken back once.
    EXPECT_EQ(vt.suspends(), 1);
    EXPECT_EQ(vt.resumes(), 1);
    EXPECT_EQ(t.tp.output, "Type exit to return to TALVO...\n");  // the prompt goes below
}

TEST_F(UiFixture, HelpWithoutAHelpFileSaysSo) {
    vt.key(kbF1);
    snap();
    vt.key(kbEnter);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_TRUE(screenShows(snaps[0], "Could not open help file."));
}

TEST_F(UiFixture, OnlyTheLeftMouseButtonActs) {
    // The right button on the menu bar's File item does nothing; the left one opens it.
    vt.mouse(tui::MouseAction::press, 7, 0, tui::kMouseRight);
    vt.mouse(tui::MouseAction::release, 7, 0, 0);
    snap();
    vt.click(7, 0);
    snap();
    vt.key(kbEsc);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    auto menuOpen = [](const std::vector<std::string>& rows) {
        // With the File menu down, its Open item is on screen row 3.
        return rows[3].find("Open...") != std::string::npos;
    };
    EXPECT_FALSE(menuOpen(snaps[0]));
    EXPECT_TRUE(menuOpen(snaps[1]));
}

}  // namespace
}  // namespace talvo::test
