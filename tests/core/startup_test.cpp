/*
 * Runs runTalvo() from the command line to the exit code, with the import, the programming, the
 * check and the application replaced by lambdas in StartupParts. The lambdas count or log their
 * calls and return success, failure or a code of their own. The tests then look at the exit code,
 * the console lines, the message boxes and the order of the application's calls, for batch and for
 * interactive runs.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/setup_file.h"
#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

using test::ScriptedUi;
using test::TestContext;

// Logs the calls in their order and shows boxes through the test's ScriptedUi. Both are held by
// reference: runTalvo() gets the application as a unique_ptr and the test reads the log after the
// run, so the vector and the ui must outlive it.
struct FakeApplication final : InteractiveApplication {
    FakeApplication(std::vector<std::string>& events, ScriptedUi& boxes)
        : log(events), scripted(boxes) {}
    UiServices& ui() override { return scripted; }
    void refreshStatusLine() override { log.push_back("refresh"); }
    void run() override { log.push_back("run"); }
    void restoreStatusLine() override { log.push_back("restore"); }
    std::vector<std::string>& log;
    ScriptedUi& scripted;
};

TEST(Startup, KeysImportMakesAMissingSetupAcceptable) {
    TestContext t;
    int imported = 0, programmed = 0;
    StartupParts parts;
    // Counts the call and reports success, since imported is at least 1 after the increment. That
    // success lets the batch run go on to programming although the setup file was not found.
    parts.importKeysFile = [&](Context&) { return ++imported > 0; };
    parts.programKeyboard = [&](Context& c) {
        // The arguments name no port, yet portFromCommandLine is set by now, and the output names
        // COM1: as the port in use.
        ++programmed;
        EXPECT_TRUE(c.options.portFromCommandLine);
    };
    EXPECT_EQ(runTalvo(t.ctx, {"MISSING", "/B", "/I=K.TXT"}, parts), 0);
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(programmed, 1);
    const auto lines = t.tp.lines();
    EXPECT_EQ(lines[4], "MISSING.KBD not found !! ");
    EXPECT_EQ(lines[5], "Setup file is MISSING.KBD");
    EXPECT_EQ(lines[6], "Setup Keyboard type = ORVEK-E/Preh Martix");
    EXPECT_EQ(lines[7], "Using COM1:");
}

TEST(Startup, TheCheckLoadsAsABatchRunDoesAndRemembersNothing) {
    TestContext t(false);
    int checked = 0;
    StartupParts parts;
    parts.runCheck = [&](Context& c) {
        ++checked;
        // batchMode is off in the check, but the loader's messages still go to the console and not
        // into boxes, as the missing file below shows.
        EXPECT_FALSE(c.options.batchMode);
        EXPECT_EQ(c.setup.options.keyboardType, KeyboardType::cherry);
        // Neither 0 nor 1, so the exit code 7 can be told from the codes runTalvo() gives by
        // itself.
        return 7;
    };
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = KeyboardType::cherry;
    t.tp.dir.write("SHOP.KBD", encodeSetupFile(s));
    EXPECT_EQ(runTalvo(t.ctx, {"--check", "shop"}, parts), 7);
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(t.tp.dir.exists("LASTFILE.DAT"));
    EXPECT_TRUE(t.tp.lines().empty() || t.tp.lines() == std::vector<std::string>{""});

    // The first run printed no text, so the lines compared below belong to this one. checked stays
    // at 1 because a failed load ends the run before the check.
    EXPECT_EQ(runTalvo(t.ctx, {"--check", "missing"}, parts), 1);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(t.tp.lines(),
              (std::vector<std::string>{"MISSING.KBD not found !! ", "",
                                        "Setup file not found or file read error !!", ""}));
}

TEST(Startup, FailedImportEndsBothModes) {
    TestContext t;
    StartupParts parts;
    parts.importKeysFile = [](Context&) { return false; };
    EXPECT_EQ(runTalvo(t.ctx, {"/B", "/I=K.TXT"}, parts), 1);
    const auto lines = t.tp.lines();
    // Guards the end() - 3 below, which would be invalid with fewer lines. The last three are
    // compared because others are printed before them.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"", "Errors found in keys definition input file !!", ""}));
    EXPECT_EQ(t.tp.speaker.tones().size(), 1u);

    TestContext i(false);
    std::vector<std::string> log;
    ScriptedUi ui;
    parts.createApplication = [&](Context&) { return std::make_unique<FakeApplication>(log, ui); };
    // parts still has the failing import. A log of restore alone shows that the application was
    // created and put away without run() being called.
    EXPECT_EQ(runTalvo(i.ctx, {"/I=K.TXT"}, parts), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"restore"}));
    // The interface came from the application, which does not outlast runTalvo(), so the pointer
    // must not stay set.
    EXPECT_EQ(i.ctx.ui, nullptr);
}

TEST(Startup, InteractiveRunsTheApplicationWithLoaderMessagesInBoxes) {
    TestContext t(false);
    std::vector<std::string> log;
    ScriptedUi ui;
    StartupParts parts;
    parts.createApplication = [&](Context&) { return std::make_unique<FakeApplication>(log, ui); };
    EXPECT_EQ(runTalvo(t.ctx, {"GONE"}, parts), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"refresh", "run", "restore"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "GONE.KBD not found !!\r\rCreating New setup !");
    EXPECT_EQ(t.tp.output, "");  // nothing on the console in interactive mode
    EXPECT_EQ(t.ctx.ui, nullptr);
}

TEST(Startup, ProgrammingSeamAndTypeSelection) {
    TestContext t;
    // The lambda is called on the spot and gives the bytes of a new setup with another keyboard
    // type.
    t.tp.dir.write("T3.KBD", [] {
        KeyboardSetup s;
        s.newSetup();
        s.options.keyboardType = KeyboardType::reserved;
        return encodeSetupFile(s);
    }());
    StartupParts none;  // no programming sequences: a type that needs one fails
    // The type reserved gets through without programKeyboard and ends with 0. noMacros below needs
    // it, so that run ends with 1 and the error line.
    EXPECT_EQ(runTalvo(t.ctx, {"T3", "/B", "/2"}, none), 0);
    TestContext u;
    u.tp.dir.write("T0.KBD", [] {
        KeyboardSetup s;
        s.newSetup();
        s.options.keyboardType = KeyboardType::noMacros;
        return encodeSetupFile(s);
    }());
    EXPECT_EQ(runTalvo(u.ctx, {"T0", "/B", "/K"}, none), 1);
    const auto lines = u.tp.lines();
    // One line earlier than in the first test, because no message about a missing file comes
    // before it.
    EXPECT_EQ(lines[5], "Setup Keyboard type = No Macros");
    EXPECT_EQ(lines[6], "Using KBD:");
    EXPECT_EQ(lines[9], "Error !! Programming this keyboard type is not available.");
}

}  // namespace
}  // namespace talvo
