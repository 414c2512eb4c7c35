// The built talvo programming the bundled sample from the menu in a pseudo-terminal, against
// the simulated keyboard, compared with the batch run of the same setup.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "e2e/e2e_support.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// A file that cannot be opened reads as an empty string, with no error of its own, so the caller's
// comparison or size check has to notice it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MenuProgramEndToEnd, TheSampleFromTheMenuSendsWhatTheBatchRunSends) {
    TempDir dir;
    // The sample is copied into the temporary directory, where both runs find it as SAMPLE and
    // leave their transcripts side by side.
    dir.write("SAMPLE.KBD", readFile(std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD"));

    PtyScreen screen;
    screen.start(TALVO_EXE, {"SAMPLE"}, dir.path(),
                 {{"TALVO_COM1", "sim:transcript=" + dir.file("menu.txt")}});
    ASSERT_TRUE(screen.waitForText("Define Keyboard Layout")) << screen.text();
    screen.send("\x1b[21~");  // F10
    ASSERT_TRUE(screen.waitForText("Send using COM1")) << screen.text();
    screen.send("\r");
    // The status line moves on while the keys go out.
    std::set<std::string> seen;
    // The wait's condition also does the sampling: each time it is evaluated it adds the current
    // status line to the set, which keeps only texts that differ, and then looks for the
    // completion message.
    const bool completed = screen.waitFor(
        [&] {
            const std::string status = screen.line(7);
            if (status.find("Programming Keys...") != std::string::npos) seen.insert(status);
            return screen.text().find("POS Setup completed.") != std::string::npos;
        },
        60000);
    ASSERT_TRUE(completed) << screen.text();
    // A status line drawn only once would leave one entry in the set; more than ten distinct texts
    // prove that the count was redrawn while the keys went out.
    EXPECT_GT(seen.size(), 10u);
    EXPECT_NE(screen.line(7).find("║  Status:  [ (COM1) Programming Keys... 329 of 329 ]"),
              std::string::npos)
        << screen.line(7);
    screen.send("\r");
    ASSERT_TRUE(screen.waitFor([&] {
        return screen.text().find(" Status: ") == std::string::npos;
    })) << screen.text();
    screen.send("\x1bx");  // Alt-X
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);

    const auto batch = runTalvo(dir, {"SAMPLE", "/B", "/Q"},
                                {{"TALVO_COM1", "sim:transcript=" + dir.file("batch.txt")}});
    EXPECT_EQ(batch.exitCode, 0) << batch.out;
    const std::string menu = readFile(dir.file("menu.txt"));
    // Two missing or empty transcripts would compare equal below, so the size is checked first.
    EXPECT_GT(menu.size(), 3000u);
    EXPECT_EQ(menu, readFile(dir.file("batch.txt")));
}

TEST(MenuProgramEndToEnd, AKeypadChosenInKeyboardConfigureSendsWhatItsSavedSetupSends) {
    TempDir dir;
    // A Cherry setup with a macro on every key, the keys outside the pad included.
    writeSetup(dir, "PAD.KBD", KeyboardType::cherry, [](KeyboardSetup& s) {
        // Each grid entry gets a definition on two levels, so the keys outside the pad have
        // something that must be left out after the change of type; the count of 348 at the end
        // depends on it.
        for (KeyEntry& k : s.grid) {
            k.lower() = keyToken("F1") + "1\xF9";
            k.level(KeyLevel::func1) = keyToken("x");
        }
    });
    PtyScreen screen;
    screen.start(TALVO_EXE, {"PAD"}, dir.path(),
                 {{"TALVO_COM1", "sim:transcript=" + dir.file("menu.txt")}});
    // ASSERT_TRUE returns from the lambda only: a text that does not come within 60 seconds marks
    // the test as failed, but the test body goes on with its next key.
    const auto until = [&](std::string_view text) {
        ASSERT_TRUE(screen.waitForText(text, 60000)) << text << "\n" << screen.text();
    };
    until("Lower def:");
    screen.key("\x1b");  // Keyboard Configure needs the layout window closed
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.text().find("Lower def:") == std::string::npos; }));
    screen.key("\x1b[17~");  // F6
    until("Keyboard Configure");
    screen.key("\x1b[A");  // from ORVEK-E Cherry up to the keypad
    screen.key("\r");
    until("Slate 4X4 Pad");
    screen.key("\x1b[21~");  // F10
    until("Send using COM1");
    screen.key("\r");
    until("POS Setup completed.");
    // Taken before Enter closes the message, because the status line disappears with it; it is
    // checked at the end.
    const std::string status = screen.line(7);
    screen.key("\r");
    // The batch run reads PAD.KBD from disk, so the new keyboard type has to be saved there first.
    // With nothing left unsaved, Alt-X asks the plain quit question and not whether to save.
    screen.key("\x1bOQ");  // F2
    until("Keys layout saved.");
    screen.key("\r");
    screen.key("\x1bx");  // Alt-X
    until("Quit ? Are you sure ?");
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);

    const auto batch = runTalvo(dir, {"PAD", "/B", "/Q"},
                                {{"TALVO_COM1", "sim:transcript=" + dir.file("batch.txt")}});
    EXPECT_EQ(batch.exitCode, 0) << batch.out;
    const std::string menu = readFile(dir.file("menu.txt"));
    EXPECT_EQ(menu, readFile(dir.file("batch.txt")));
    // The 16 keys of the pad with their macros; the others are sent empty.
    EXPECT_NE(status.find("(COM1) Programming Keys... 348 of 348"), std::string::npos) << status;
}

TEST(MenuProgramEndToEnd, TheTranscriptOfASecondRunHoldsThatRunAlone) {
    TempDir dir;
    writeSetup(dir, "PLAIN.KBD", KeyboardType::noMacros);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"PLAIN"}, dir.path(),
                 {{"TALVO_COM1", "sim:transcript=" + dir.file("menu.txt")}});
    ASSERT_TRUE(screen.waitForText("Lower def:")) << screen.text();
    // Both runs write to the same menu.txt within one process. If the second were appended to the
    // first, the file would hold two runs and differ from the single batch run below.
    for (int run = 1; run <= 2; ++run) {
        screen.key("\x1b[21~");  // F10
        ASSERT_TRUE(screen.waitForText("Send using COM1")) << screen.text();
        screen.key("\r");
        ASSERT_TRUE(screen.waitForText("POS Setup completed.", 60000)) << screen.text();
        // Closes the message; if it stayed, the second round's wait for it would be met by the
        // first round's text.
        screen.key("\r");
    }
    screen.key("\x1bx");  // Alt-X
    ASSERT_TRUE(screen.waitForText("Quit ? Are you sure ?")) << screen.text();
    screen.send("\r");
    EXPECT_EQ(screen.waitExit(), 0);

    const auto batch = runTalvo(dir, {"PLAIN", "/B", "/Q"},
                                {{"TALVO_COM1", "sim:transcript=" + dir.file("batch.txt")}});
    EXPECT_EQ(batch.exitCode, 0) << batch.out;
    EXPECT_EQ(readFile(dir.file("menu.txt")), readFile(dir.file("batch.txt")));
}

TEST(MenuProgramEndToEnd, AfterARunOverKbdTheKeypadTypeStartsOnComOne) {
    TempDir dir;
    writeSetup(dir, "SHOP.KBD", KeyboardType::preh);
    PtyScreen screen;
    screen.start(TALVO_EXE, {"SHOP"}, dir.path(),
                 {{"TALVO_COM1", "sim:transcript=" + dir.file("com1.txt")},
                  {"TALVO_KBD", "sim:corners=100"}});
    const auto until = [&](std::string_view text) {
        ASSERT_TRUE(screen.waitForText(text, 60000)) << text << "\n" << screen.text();
    };
    until("Lower def:");
    screen.key("\x1b[21~");  // F10
    until("Send using KBD");
    // k moves the choice to KBD before Enter accepts it; the status line checked below names the
    // interface that was used.
    screen.key("k");
    screen.key("\r");
    until("POS Setup completed.");
    EXPECT_NE(screen.line(7).find("(KBD) Programming Keys..."), std::string::npos);
    screen.key("\r");
    screen.key("\x1b");  // Keyboard Configure needs the layout window closed
    ASSERT_TRUE(
        screen.waitFor([&] { return screen.text().find("Lower def:") == std::string::npos; }));
    screen.key("\x1b[17~");  // F6
    until("Keyboard Configure");
    screen.key("\x1b[B");  // from ORVEK-E Preh down to the keypad
    screen.key("\x1b[B");
    screen.key("\r");
    until("Slate 4X4 Pad");
    screen.key("\x1b[21~");
    until("Send using COM1");
    // The keypad type does not offer KBD, so the choice left from the first run cannot stand: the
    // mark has to be on COM1, in row 11, and rows 12 to 14 must show their COM entries unmarked.
    EXPECT_EQ(screen.text().find("Send using KBD"), std::string::npos);
    EXPECT_NE(screen.line(11).find("(\u2022)  Send using COM1"), std::string::npos)
        << screen.text();
    for (int row = 12; row <= 14; ++row)
        EXPECT_NE(screen.line(row).find("( )  Send using COM"), std::string::npos) << row;
    screen.key("\r");  // OK programs over COM1
    until("POS Setup completed.");
    EXPECT_NE(screen.line(7).find("(COM1) Programming Keys..."), std::string::npos)
        << screen.line(7);
    screen.key("\r");
    screen.key("\x1bx");  // Alt-X: the keyboard type was changed
    until("Save changes to SHOP.KBD?");
    screen.send("n");
    EXPECT_EQ(screen.waitExit(), 0);
    const std::string com1 = readFile(dir.file("com1.txt"));
    // The first run went over KBD, so the keypad run's VER has to be the very first thing in this
    // file.
    EXPECT_EQ(com1.substr(0, 4), "VER\n");
    EXPECT_NE(com1.find("MEM 7FF FF\n"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test
