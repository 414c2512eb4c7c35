// Loading and saving with the dialogs and messages of the File commands.
#include "core/setup_load_save.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

using test::ScriptedUi;
using test::TestContext;

// A missing file ends differently in the two modes. Batch prints the message, leaves the grid
// empty and returns notLoaded. Interactive shows a box, goes on with a new setup and returns
// loaded, so that outcome does not prove that a file was read.
TEST(LoadSetup, MissingFileBatchAndInteractive) {
    TestContext t;
    t.ctx.setup.setupFileName = "NOPE.KBD";
    t.ctx.setup.keyAt(1, 1).lower() = "x";
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::no), LoadOutcome::notLoaded);
    EXPECT_EQ(t.tp.output, "NOPE.KBD not found !! \n");
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());

    TestContext i(false);
    ScriptedUi ui;
    i.ctx.ui = &ui;
    // The directory stays in setupFileName, while the message shows just the last part of the
    // path.
    i.ctx.setup.setupFileName = "sub/NOPE.KBD";
    EXPECT_EQ(loadSetup(i.ctx, WithDialog::no), LoadOutcome::loaded);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "NOPE.KBD not found !!\r\rCreating New setup !");
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::error);
    EXPECT_EQ(i.ctx.setup.setupFileName, "sub/NOPE.KBD");
}

TEST(LoadSetup, WrongSizeAndDirectoryAndCaseInsensitiveName) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    // 3865 bytes fit no generation. The file is found although its name differs in case, so the
    // result is a read error and not a new setup.
    t.tp.dir.write("Bad.kbd", std::string(3865, 'x'));
    t.ctx.setup.options.keyClick = 0;
    t.ctx.setup.setupFileName = "BAD.KBD";
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::no), LoadOutcome::notLoaded);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error reading file BAD.KBD");
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::none);
    EXPECT_EQ(t.ctx.setup.options.keyClick, 0);  // options untouched

    // A directory of a matching name counts as not found and leads to a new setup, unlike the file
    // above, which exists but cannot be read.
    std::filesystem::create_directory(t.tp.dir.file("DIR.KBD"));
    t.ctx.setup.setupFileName = "dir.kbd";
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::no), LoadOutcome::loaded);  // not found: a new setup
    EXPECT_EQ(ui.boxes.back().text, "dir.kbd not found !!\r\rCreating New setup !");
}

TEST(LoadSetup, OpenDialogAndKeypadRule) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    KeyboardSetup pad;
    pad.newSetup();
    pad.options.keyboardType = KeyboardType::slatePad;
    // Keys on and off the pad get the same text, so the load shows which ones the keypad rule
    // keeps: (3, 6) is on the pad, (1, 1) is not.
    for (auto& k : pad.grid)
        k.lower() = "\xF9q\xF9";
    t.tp.dir.write("PAD.KBD", encodeSetupFile(pad));
    // The scripted dialog takes its answers from this queue and acts as cancelled once it is
    // empty, which the end of this test uses.
    ui.fileAnswers.push_back(t.tp.dir.file("PAD.KBD"));
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::yes), LoadOutcome::loaded);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Load keys setup file");
    EXPECT_EQ(ui.dialogs[0].wildcard, "*.KBD");
    EXPECT_EQ(ui.dialogs[0].historyId, 100);
    EXPECT_EQ(ui.dialogs[0].helpContext, 1101);
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "KBD");  // a bare name typed is name.KBD
    EXPECT_TRUE(t.ctx.setup.keypadMode);
    EXPECT_EQ(t.ctx.setup.keyAt(3, 6).lower(), "\xF9q\xF9");
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());

    // Cancel changes nothing.
    t.ctx.setup.loadedFormat = LoadedFormat::old;
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::yes), LoadOutcome::notLoaded);
    // A finished load sets loadedFormat, so the value put in by hand above shows that the
    // cancelled one did not get that far.
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::old);
    EXPECT_EQ(t.ctx.setup.keyAt(3, 6).lower(), "\xF9q\xF9");
}

// The file is tried while another setup is being edited, so a failure must give back the name, the
// format and the grid. Without the dialog the same failure leaves loadedFormat at none, as the
// wrong size above shows.
TEST(LoadSetup, OpeningAFileThatIsNoSetupChangesNothing) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    t.tp.dir.write("notes.txt", "shopping list\n");
    KeyboardSetup& s = t.ctx.setup;
    s.setupFileName = "SHOP.KBD";
    s.loadedFormat = LoadedFormat::old;
    s.options.keyboardType =
        KeyboardType::slatePad;  // chosen in Keyboard Configure: the other keys stay
    // This key is off the pad while keypadMode is not set, so its text still counts. Applying the
    // keypad rule during the failed load would lose it.
    s.keyAt(1, 1).lower() = "\xF9q\xF9";
    s.keyAt(3, 6).level(KeyLevel::func1) = "\xF9w\xF9";
    // Compared in encoded form below, which also covers fields that have no check of their own.
    const KeyboardSetup before = s;
    ui.fileAnswers.push_back(t.tp.dir.file("notes.txt"));
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::yes), LoadOutcome::notLoaded);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error reading file " + t.tp.dir.file("notes.txt"));
    EXPECT_EQ(s.setupFileName.str(), "SHOP.KBD");
    EXPECT_EQ(s.loadedFormat, LoadedFormat::old);
    EXPECT_EQ(s.keyAt(1, 1).lower(), "\xF9q\xF9");
    EXPECT_EQ(s.keyAt(3, 6).level(KeyLevel::func1), "\xF9w\xF9");
    EXPECT_EQ(encodeSetupFile(s), encodeSetupFile(before));
    EXPECT_EQ(t.tp.dir.read("notes.txt"), "shopping list\n");
}

TEST(LoadSetup, ACancelledOpenKeepsTheKeysAKeypadHides) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    KeyboardSetup& s = t.ctx.setup;
    s.options.keyboardType = KeyboardType::slatePad;  // as Keyboard Configure leaves it
    s.keypadMode = true;
    // Off the pad with keypadMode on, so a keypad rule applied before the user has chosen a file
    // would clear it.
    s.keyAt(1, 1).lower() = "\xF9q\xF9";
    EXPECT_EQ(loadSetup(t.ctx, WithDialog::yes), LoadOutcome::notLoaded);  // no file chosen
    EXPECT_EQ(s.keyAt(1, 1).lower(), "\xF9q\xF9");
}

// gtest builds a new fixture for each test, so the directory, the answers and the boxes of one
// test do not reach the next. The context holds just the address of ui, which is why both live
// side by side here.
struct SaveFixture : ::testing::Test {
    TestContext t{false};
    ScriptedUi ui;
    void SetUp() override { t.ctx.ui = &ui; }
};

TEST_F(SaveFixture, SaveWritesAndTellsSo) {
    t.ctx.setup.setupFileName = "OUT.KBD";
    EXPECT_TRUE(saveSetup(t.ctx, WithDialog::no));
    // The file must be the encoder's output unchanged. Success is then told by one box and one
    // tone.
    EXPECT_EQ(t.tp.dir.read("OUT.KBD"), encodeSetupFile(t.ctx.setup));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r    Keys layout saved. ");
    EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{2000, 80}}));
}

TEST_F(SaveFixture, OldFormatIsAskedOnceAndGetsTheExtension) {
    t.ctx.setup.loadedFormat = LoadedFormat::old;
    t.ctx.setup.setupFileName = "LEGACY";
    // One answer for two boxes: cancel goes to the question, and the notice after it finds the
    // queue empty. An empty queue acts as OK, which is how the second save gets past the same
    // question.
    ui.answers = {Answer::cancel};
    EXPECT_FALSE(saveSetup(t.ctx, WithDialog::no));
    EXPECT_EQ(ui.boxes[0].text,
              "Layout was loaded in old format.\r\rSave layout in new format ? \r");
    EXPECT_EQ(ui.boxes[1].text, "\r      Keys layout not saved !!");
    EXPECT_FALSE(t.tp.dir.exists("LEGACY"));
    ui.boxes.clear();
    EXPECT_TRUE(saveSetup(t.ctx, WithDialog::no));
    // Saving in the new format turns LEGACY into LEGACY.KBD, so an old file named LEGACY would
    // stay as it is.
    EXPECT_TRUE(t.tp.dir.exists("LEGACY.KBD"));
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::current);
    ui.boxes.clear();
    // loadedFormat is current after the first successful save, and that is what stops the
    // question.
    EXPECT_TRUE(saveSetup(t.ctx, WithDialog::no));
    ASSERT_EQ(ui.boxes.size(), 1u);  // no question any more
}

TEST_F(SaveFixture, SaveAsOverExistingFileAndIntoTheCurrentDirectory) {
    t.tp.dir.write("THERE.KBD", "old");
    t.ctx.setup.setupFileName = t.tp.dir.file("THERE.KBD");
    ui.fileAnswers = {t.tp.dir.file("THERE.KBD"), t.tp.dir.file("THERE.KBD")};
    // In order: cancel declines the overwrite, OK on the not-saved box brings the dialog back, OK
    // accepts the overwrite, and OK closes the final notice. That makes two dialogs and four
    // boxes.
    ui.answers = {Answer::cancel, Answer::ok, Answer::ok, Answer::ok};
    EXPECT_TRUE(saveSetup(t.ctx, WithDialog::yes));
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].wildcard, "THERE.KBD");  // bare name in the current directory
    EXPECT_EQ(ui.dialogs[0].title, "Save file as");
    EXPECT_FALSE(ui.dialogs[0].openButton);
    EXPECT_EQ(ui.dialogs[0].historyId, 101);
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "KBD");
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[0].text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(ui.boxes[1].text, "\r      Keys layout not saved !!");
    EXPECT_EQ(ui.boxes[2].text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(ui.boxes[3].text, "\r    Keys layout saved. ");
    EXPECT_EQ(t.tp.dir.read("THERE.KBD").size(), kGeneration3Size);

    ui.boxes.clear();
    // Both file answers are used up, so the dialog is cancelled. This ends the save, and the user
    // is still told that nothing was written.
    EXPECT_FALSE(saveSetup(t.ctx, WithDialog::yes));  // the dialog cancelled
    EXPECT_EQ(ui.boxes.back().text, "\r      Keys layout not saved !!");
}

// Without a dialog the content of the existing file decides: a setup is replaced without a
// question, while other content needs an OK first.
TEST_F(SaveFixture, SaveAsksBeforeItReplacesAFileThatHoldsNoSetup) {
    t.tp.dir.write("notes.txt", "shopping list\n");
    t.tp.dir.write("OLD.KBD", encodeSetupFile(t.ctx.setup));
    t.ctx.setup.setupFileName = "notes.txt";  // as a start-up with a file that is no setup
    ui.answers = {Answer::cancel};
    EXPECT_FALSE(saveSetup(t.ctx, WithDialog::no));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(ui.boxes[1].text, "\r      Keys layout not saved !!");
    EXPECT_EQ(t.tp.dir.read("notes.txt"), "shopping list\n");

    ui.boxes.clear();
    // Answers the question; the notice that follows gets the OK of an empty queue.
    ui.answers = {Answer::ok};
    EXPECT_TRUE(saveSetup(t.ctx, WithDialog::no));
    EXPECT_EQ(ui.boxes.front().text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(t.tp.dir.read("notes.txt"), encodeSetupFile(t.ctx.setup));

    // A setup file, or no file at all, is saved without a question.
    for (const char* name : {"OLD.KBD", "NEW.KBD"}) {
        ui.boxes.clear();
        t.ctx.setup.setupFileName = name;
        EXPECT_TRUE(saveSetup(t.ctx, WithDialog::no));
        ASSERT_EQ(ui.boxes.size(), 1u) << name;
        EXPECT_EQ(ui.boxes[0].text, "\r    Keys layout saved. ");
    }
}

// On its way the save changes MINE to MINE.KBD and the format from old to current. If it ends
// without a file written, both must be put back, or the next plain save would go to a name the
// user did not settle on.
TEST_F(SaveFixture, DecliningSaveAsKeepsTheNameItHadBefore) {
    t.tp.dir.write("shop5.KBD", "the file the user keeps");
    struct Case {
        const char* what;
        std::deque<std::optional<std::string>> files;
        std::deque<Answer> answers;
    };
    // In the first case cancel declines the overwrite, OK on the not-saved box reopens the dialog,
    // and with no second file that dialog is cancelled. In the other two a single Cancel after the
    // name ends the save.
    const Case cases[] = {
        {"overwrite declined, then the dialog cancelled",
         {"shop5.KBD"},
         {Answer::cancel, Answer::ok}},
        {"the write failed, then Cancel", {"NO/SUCH/DIR.KBD"}, {Answer::cancel}},
        {"the name ..\\", {"..\\"}, {Answer::cancel}},
    };
    for (const Case& c : cases) {
        t.ctx.setup.setupFileName = "MINE";
        t.ctx.setup.loadedFormat = LoadedFormat::old;
        // Both queues are replaced in each round, so answers left over from one case cannot reach
        // the next.
        ui.fileAnswers = c.files;
        ui.answers = c.answers;
        // The question about the old format comes before the dialog, so its answer has to go in
        // front of the case's own.
        ui.answers.push_front(Answer::ok);  // save in the new format: MINE.KBD
        EXPECT_FALSE(saveSetup(t.ctx, WithDialog::yes)) << c.what;
        EXPECT_EQ(t.ctx.setup.setupFileName.str(), "MINE") << c.what;
        EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::old) << c.what;
    }
    EXPECT_EQ(t.tp.dir.read("shop5.KBD"), "the file the user keeps");
}

TEST_F(SaveFixture, WriteFailuresSayWhyOnALineOfTheirOwn) {
    KeyboardSetup old;
    old.newSetup();
    old.keyAt(1, 1).lower() = "\xF9o\xF9";
    // The content is a valid setup, so no overwrite question comes first and the error is the one
    // box expected.
    t.tp.dir.write("LOCKED.KBD", encodeSetupFile(old));
    ::chmod(t.tp.dir.file("LOCKED.KBD").c_str(), 0444);
    // A relative link is resolved from its own directory, so this one leads to itself and opening
    // it fails with ELOOP.
    ASSERT_EQ(::symlink("LOOP.KBD", t.tp.dir.file("LOOP.KBD").c_str()), 0);
    // The part after \r is the system's text for the error code.
    const std::pair<const char*, const char*> cases[] = {
        {"LOCKED.KBD", "Error writing file LOCKED.KBD\rPermission denied"},
        {"LOOP.KBD", "Error writing file LOOP.KBD\rToo many levels of symbolic links"},
    };
    for (const auto& [name, text] : cases) {
        t.ctx.setup.setupFileName = name;
        ui.boxes.clear();
        // Cancel declines another try; OK would write again and bring up a second box.
        ui.answers = {Answer::cancel};
        EXPECT_FALSE(saveSetup(t.ctx, WithDialog::no)) << name;
        ASSERT_EQ(ui.boxes.size(), 1u) << name;
        EXPECT_EQ(ui.boxes[0].text, text);
    }
    EXPECT_EQ(t.tp.dir.read("LOCKED.KBD"), encodeSetupFile(old));
    // A save that replaced the name without following it would have put a plain file in the link's
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(t.tp.dir.file("LOOP.KBD")));
}

TEST_F(SaveFixture, WriteFailureKeepsTheOldFileAndOffersARetry) {
    KeyboardSetup previous;
    previous.newSetup();
    previous.keyAt(7, 12).lower() = "\xF9p\xF9";
    t.tp.dir.write("KEEP.KBD", encodeSetupFile(previous));
    t.ctx.setup.setupFileName = "KEEP.KBD";
    // Writing more than a few bytes fails with EFBIG, even for root.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored above because by default it ends the process; ignored, the write returns
    // an error instead. Copying old keeps the hard limit, up to which the soft limit may be raised
    // again afterwards.
    struct rlimit small = old;
    // Less than one setup file, so the write breaks off partway and does not fail at the start.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // OK asks for another try, which fails in the same way, and Cancel on the second box gives up.
    // Hence two boxes.
    ui.answers = {Answer::ok, Answer::cancel};
    // The result is stored and checked after the limit is restored, so that a failure report that
    // goes to a file is not cut off by it.
    const bool saved = saveSetup(t.ctx, WithDialog::no);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Error writing file KEEP.KBD\rFile too large");
    EXPECT_EQ(ui.boxes[0].buttons, kButtonOK | kButtonCancel);
    // Writing straight into KEEP.KBD would have left at most 100 bytes of it. The old setup must
    // still be there whole.
    EXPECT_EQ(t.tp.dir.read("KEEP.KBD"), encodeSetupFile(previous));
    // Counts the directory's entries; the one expected is KEEP.KBD itself.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.tp.dir.path()))
        ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind

    t.ctx.setup.setupFileName = "";
    ui.answers = {Answer::cancel};
    EXPECT_FALSE(saveSetup(t.ctx, WithDialog::no));
    EXPECT_EQ(ui.boxes.back().text, "Error writing file ");
}

}  // namespace
}  // namespace talvo
