// The check of a programmed keyboard on the virtual terminal: keys typed on the terminal, and
// keys the simulated keyboard types into the keyboard interface's key stream after a run
// programmed it.
#include "ui/check_program.h"

#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "device/sim_commands.h"
#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "editor/pc_key_reader.h"
#include "layout/check_window.h"
#include "link/program_keyboard.h"
#include "platform/key_codes.h"
#include "platform/serial_ports.h"
#include "support/screen_text.h"
#include "support/setup_building.h"
#include "support/test_platform.h"
#include "tui/terminal_keyboard.h"
#include "tui/virtual_terminal.h"

namespace talvo {
namespace {

using test::def;

// Screen positions of the check window's interior (the window fills the desktop).
constexpr int kLeft = 1, kTop = 2;

struct CheckUi : ::testing::Test {
    test::TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    tui::TerminalKeyboard terminalKeys{vt};

    CheckUi() {
        vt.onStarved = [this] {
            std::string screen;
            for (const std::string& row : test::screenRows(vt))
                screen += row + "\n";
            throw std::runtime_error("the check waits for input the script does not give:\n" +
                                     screen);
        };
        t.ctx.setup = test::newSetupOfType(KeyboardType::cherry);
        t.ctx.setup.setupFileName = "SHOP.KBD";
    }
    // The screen cell of a key's label (its first cell).
    static tui::Point keyCell(int row, int column) {
        return {kLeft + 6 * (column - 1) + 2, kTop + 2 * row};
    }
    void done() { vt.click(kLeft + CheckView::kDoneX + 1, kTop + CheckView::kButtonLine); }
    void skip() { vt.click(kLeft + CheckView::kSkipX + 1, kTop + CheckView::kButtonLine); }
    void snap(std::vector<std::string>& rows) {
        vt.action([this, &rows] { rows = test::screenRows(vt); });
    }
};

TEST_F(CheckUi, ThreeKeysTypedOnTheTerminal) {
    KeyboardSetup& s = t.ctx.setup;
    s.keyAt(1, 1).lower() = def("ab");
    s.keyAt(1, 2).lower() = def("cd");
    s.keyAt(2, 3).lower() = def("ef");
    t.ctx.options.reportFileName = "report.csv";
    std::vector<std::string> first, last;
    std::string reportAfterOne;
    vt.pause(10);
    snap(first);
    vt.type("ab");
    vt.pause(1000);
    vt.action([&] { reportAfterOne = t.tp.dir.read("report.csv"); });
    vt.type("xx");
    vt.pause(1000);
    vt.type("ef");
    vt.pause(1000);
    snap(last);
    vt.action([&] {
        EXPECT_EQ(vt.attr(keyCell(1, 1).x, keyCell(1, 1).y), CheckView::kPassColour);
        EXPECT_EQ(vt.attr(keyCell(1, 2).x, keyCell(1, 2).y), CheckView::kFailColour);
        EXPECT_EQ(vt.attr(keyCell(2, 3).x, keyCell(2, 3).y), CheckView::kPassColour);
    });
    done();
    PcKeyReader reader(terminalKeys);
    EXPECT_EQ(runKeyCheck(t.ctx, vt, reader), 1);  // not every key passed

    EXPECT_TRUE(test::screenShows(first, "Check Keyboard"));
    EXPECT_TRUE(test::screenShows(first, "Next: press key 1,1  Lower: ab"));
    // The key to press shows its level in its cell.
    EXPECT_EQ(first[static_cast<std::size_t>(keyCell(1, 1).y)].substr(
                  static_cast<std::size_t>(keyCell(1, 1).x), 5),
              "Lower");
    EXPECT_TRUE(test::screenShows(first, "0 of 3 pass"));
    EXPECT_TRUE(test::screenShows(first, "TALVO V3.41"));
    EXPECT_TRUE(test::screenShows(last, "2 of 3 pass"));
    EXPECT_TRUE(test::screenShows(last, "Key 2,3 Lower:  pass  expected ef"));
    EXPECT_TRUE(test::screenShows(last, "All keys checked"));
    EXPECT_EQ(reportAfterOne,
              "row,col,level,expected,typed,result\n"
              "1,1,1,ab,ab,pass\n"
              "1,2,1,cd,,missing\n"
              "2,3,1,ef,,missing\n");
    EXPECT_EQ(t.tp.dir.read("report.csv"),
              "row,col,level,expected,typed,result\n"
              "1,1,1,ab,ab,pass\n"
              "1,2,1,cd,xx,fail\n"
              "2,3,1,ef,ef,pass\n");
}

TEST_F(CheckUi, TheMouseSkipsAndPicksAgain) {
    KeyboardSetup& s = t.ctx.setup;
    s.keyAt(1, 1).lower() = def("a");
    s.keyAt(3, 4).lower() = def("b");
    s.keyAt(3, 4).level(KeyLevel::func1) = def("B");
    std::vector<std::string> picked, wrong, func1;
    skip();  // 1,1
    vt.type("b");
    vt.pause(400);
    snap(func1);
    vt.click(keyCell(1, 1).x, keyCell(1, 1).y);
    snap(picked);
    vt.type("x");
    vt.pause(400);
    snap(wrong);
    vt.click(keyCell(1, 1).x, keyCell(1, 1).y);
    vt.type("a");
    vt.pause(400);
    skip();         // 3,4 Func1
    vt.key(kbEsc);  // nothing left to press: Esc ends the check
    PcKeyReader reader(terminalKeys);
    EXPECT_EQ(runKeyCheck(t.ctx, vt, reader), 1);
    EXPECT_TRUE(test::screenShows(func1, "Next: press key 3,4  Func1 + key: B"));
    EXPECT_EQ(func1[static_cast<std::size_t>(keyCell(3, 4).y)].substr(
                  static_cast<std::size_t>(keyCell(3, 4).x), 5),
              "Func1");
    EXPECT_TRUE(test::screenShows(picked, "Next: press key 1,1  Lower"));
    EXPECT_TRUE(test::screenShows(picked, "1 of 3 pass"));
    EXPECT_TRUE(test::screenShows(wrong, "Key 1,1 Lower:  fail  expected a"));
    EXPECT_TRUE(test::screenShows(wrong, "typed    x"));
}

TEST_F(CheckUi, AReportThatCannotBeWrittenEndsTheCheckAtOnce) {
    t.ctx.setup.keyAt(1, 1).lower() = def("a");
    t.ctx.options.reportFileName = "no/such/folder/report.csv";
    PcKeyReader reader(terminalKeys);
    EXPECT_EQ(runKeyCheck(t.ctx, vt, reader), 1);
    ASSERT_FALSE(t.tp.lines().empty());
    EXPECT_EQ(t.tp.lines()[0].rfind("The report no/such/folder/report.csv cannot be written: ", 0),
              0u)
        << t.tp.lines()[0];
}

// The simulated keyboard, programmed over COM1, types into the keyboard interface's key
// stream; the check reads it as the PC keyboard.
struct SimulatedCheck : CheckUi {
    SimPcKeyboard pc{[] { return std::make_unique<SimulatedKeyboard>(SimOptions{}, nullptr); },
                     t.tp.clock, &terminalKeys};
    ComPorts ports{[this](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        // The same keyboard as the PC keyboard's: it is one device.
        return std::make_unique<SimSerialLine>(
            std::shared_ptr<SimulatedKeyboard>(&pc.keyboard(), [](SimulatedKeyboard*) {}),
            t.tp.clock);
    }};

    SimulatedCheck() {
        t.ctx.platform.serial = &ports;
        t.ctx.platform.keyboard = &pc;
    }
    void program() {
        t.ctx.options.batchMode = true;
        t.ctx.options.quietMode = true;
        programKeyboard(t.ctx, nullptr);
        t.ctx.options.batchMode = false;
    }
    // The keyboard's user presses a key: it types, and the check reads what it typed once
    // the virtual time has passed (the program sleeps on the terminal), then judges it after
    // the pause that ends the key's keystrokes.
    void press(const std::string& command) {
        vt.action([this, command] {
            const auto r = runSimCommand(command, pc.keyboard().held(), KeyboardLanguage::usa);
            pc.keyboard().typeWords(r.typed, t.tp.clock.nowMs());
        });
        vt.pause(3000);
        vt.action([] {});  // ends the program's wait: it reads the keys
        vt.pause(1000);
    }
};

TEST_F(SimulatedCheck, EveryKeyItTypesPassesAndAChangedKeyFails) {
    KeyboardSetup& s = t.ctx.setup;
    s.options.keyDelayTime = "50";
    s.keyAt(1, 1).lower() = def("[F1]101[Enter]");
    s.keyAt(1, 1).level(KeyLevel::func2) = def("[Delay]x[Delay][AltF4]");
    s.keyAt(2, 5).lower() = def("[Pad 7]");
    s.keyAt(4, 4).lower() = def("VOID");
    program();
    s.keyAt(4, 4).lower() = def("VOIT");  // changed after programming
    t.ctx.options.reportFileName = "r.csv";
    press("type 1 1");
    press("type 1 1 func2");
    press("type 2 5");
    press("type 4 4");
    done();
    PcKeyReader reader(pc);
    EXPECT_EQ(runKeyCheck(t.ctx, vt, reader), 1);
    EXPECT_EQ(t.tp.dir.read("r.csv"),
              "row,col,level,expected,typed,result\n"
              "1,1,1,[F1]101[Enter],[F1]101[Enter],pass\n"
              "1,1,3,[Delay]x[Delay][AltF4],x[AltF4],pass\n"
              "2,5,1,[Pad 7],[Pad 7],pass\n"
              "4,4,1,VOIT,VOID,fail\n");
}

TEST_F(SimulatedCheck, ACardSwipe) {
    KeyboardSetup& s = t.ctx.setup;
    s.msr.tracks = 0x0F;
    s.msr.headerKey = def("[F2]");
    s.msr.interTrackKey = def("[Tab]");
    program();
    t.ctx.options.reportFileName = "r.csv";
    std::vector<std::string> asked;
    snap(asked);
    press("swipe");
    done();
    PcKeyReader reader(pc);
    EXPECT_EQ(runKeyCheck(t.ctx, vt, reader), 0);
    EXPECT_TRUE(test::screenShows(asked, "Next: swipe a card through the reader"));
    const std::string report = t.tp.dir.read("r.csv");
    EXPECT_NE(report.find(",,card,[F2]<data>=<data>[Tab]<data>=<data>[Tab]"), std::string::npos)
        << report;
    EXPECT_NE(report.find(",pass\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace talvo
