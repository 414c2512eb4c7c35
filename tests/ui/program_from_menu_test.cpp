// Programming from the menu on the test platform: what the simulated keyboard receives, the
// port dialog, the status window and the error boxes.
#include <gtest/gtest.h>

#include "layout/layout_window.h"
#include "link/keyboard_link.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/view.h"
#include "ui/port_dialog.h"
#include "ui/sim_devices.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

using Screen = std::vector<std::string>;

bool shows(const Screen& rows, std::string_view text) {
    for (const auto& r : rows) {
        if (r.find(text) != std::string::npos) return true;
    }
    return false;
}

// A few keys on the pad (so that the keypad model has them too), one of them a macro where the
// type has macros.
void someKeys(KeyboardSetup& s) {
    s.keyAt(2, 5).lower() = keyToken("a");
    s.keyAt(3, 6).lower() = keyToken("Enter");
    if (s.options.keyboardType != KeyboardType::noMacros) {
        s.keyAt(2, 6).lower() = keyToken("F1") + keyToken("1").substr(1) + keyToken("2").substr(1);
        s.keyAt(2, 6).level(KeyLevel::func1) = keyToken("x");
    }
}

struct MenuProgram : UiFixture {
    explicit MenuProgram(std::string simOptions = {})
        : devices(t.ctx, t.tp.clock, std::move(simOptions)) {}
    // F10 and the port: COM1 (the preset) or KBD, four buttons further down.
    void programOver(bool keyboardInterface) {
        vt.key(kbF10);
        if (keyboardInterface) vt.keys({kbDown, kbDown, kbDown, kbDown});
        vt.key(kbEnter);
    }
    std::string setupFile() { return t.tp.dir.read("X.KBD"); }
    SimDevices devices;
};

struct TypeCase {
    KeyboardType type;
    bool keyboardInterface;
};

struct EveryType : MenuProgram, ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryType, TheKeyboardGetsWhatTheBatchRunSends) {
    const auto [type, kbd] = GetParam();
    writeSetup("X.KBD", type, someKeys);
    bool defineLayoutEnabled = true, layoutOpen = false;
    std::pair<int, int> cursorBefore, cursorAfter, cursorMoved;
    std::uint8_t shownAt11 = 0;  // the colour of key (1,1)'s label
    vt.keys({kbRight, kbDown});
    const auto cursorKey = [&] {
        const Cursor c = program->application().layoutWindow()->view()->cursorKey();
        return std::pair<int, int>{c.row, c.column};
    };
    vt.action([&] { cursorBefore = cursorKey(); });
    programOver(kbd);
    snap();  // the completion box
    vt.key(kbEnter);
    vt.action([&] {
        defineLayoutEnabled = program->application().commandEnabled(cmdDefineLayout);
        layoutOpen = t.ctx.layoutWindowOpen;
        cursorAfter = cursorKey();
        program->application().flushScreen();
        shownAt11 = vt.attr(3, 4);
    });
    snap();
    vt.key(kbDown);
    vt.action([&] { cursorMoved = cursorKey(); });
    quit();
    EXPECT_EQ(run({"x"}), 0);

    const auto batch = batchTranscript(
        setupFile(), kbd ? std::vector<std::string>{"/K"} : std::vector<std::string>{});
    ASSERT_GT(batch.size(), 84u);
    EXPECT_EQ(devices.transcript, batch);
    EXPECT_EQ(t.ctx.options.linkPort, kbd ? 5 : 1);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(shows(snaps[0], "POS Setup completed."));
    EXPECT_TRUE(shows(snaps[0], kbd ? " Status:  [ (KBD) Programming " : " Status:  [ (COM1) "));
    EXPECT_FALSE(shows(snaps[1], " Status: "));  // the window went at the end
    EXPECT_TRUE(shows(snaps[1], "Define Keyboard Layout"));
    // The wait display came and went without giving a second layout window its chance.
    EXPECT_FALSE(defineLayoutEnabled);
    EXPECT_TRUE(layoutOpen);
    // The wait display, a layout window, put the cursor key on the first key.
    const std::pair<int, int> cursor = kbd ? std::pair{1, 1} : cursorBefore;
    EXPECT_EQ(cursorAfter, cursor);
    EXPECT_EQ(cursorMoved, (std::pair{cursor.first + 1, cursor.second}));
    // The grid shows it there: the first key in the highlight colour.
    EXPECT_EQ(shownAt11, kbd ? 0x71 : 0x1E);
}

INSTANTIATE_TEST_SUITE_P(MenuProgram, EveryType,
                         ::testing::Values(TypeCase{KeyboardType::noMacros, false},
                                           TypeCase{KeyboardType::reducedMacros, false},
                                           TypeCase{KeyboardType::preh, false},
                                           TypeCase{KeyboardType::slatePad, false},
                                           TypeCase{KeyboardType::cherry, false},
                                           TypeCase{KeyboardType::preh, true},
                                           TypeCase{KeyboardType::cherry, true}));

TEST_F(MenuProgram, PortDialogStartsOnTheLinkAndCancelSendsNothing) {
    // Type 7 is programmed as type 2 and keeps that type, whatever the run's outcome.
    writeSetup("X.KBD", keyboardTypeOf(7));
    vt.key(kbF10);
    snap();
    vt.key(kbEsc);
    snap();
    quit();
    EXPECT_EQ(run({"x", "/3"}), 0);

    ASSERT_EQ(snaps.size(), 2u);
    const Screen& dialog = snaps[0];
    // No title, at column 22, row 8 of the desktop; the command line's COM3 chosen first.
    EXPECT_EQ(dialog[9].substr(22, 8), "\xC9\xCD[\xFE]\xCD\xCD\xCD");
    EXPECT_EQ(dialog[9][53], '\xBB');
    EXPECT_EQ(dialog[19].substr(22, 2), "\xC8\xCD");
    EXPECT_NE(dialog[13].find("(\x07)  Send using COM3"), std::string::npos);
    EXPECT_NE(dialog[11].find("( )  Send using COM1"), std::string::npos);
    EXPECT_TRUE(shows(dialog, "Send using KBD"));  // offered to type 2
    EXPECT_TRUE(shows(dialog, " Status:  [ Programming keyboard... ]"));
    EXPECT_NE(dialog[24].find("\xB3 ORVEK-E/Preh    \xB3"), std::string::npos);

    EXPECT_FALSE(shows(snaps[1], "Send using"));
    EXPECT_FALSE(shows(snaps[1], " Status: "));
    EXPECT_FALSE(devices.serialOpened);
    EXPECT_TRUE(devices.transcript.empty());
    EXPECT_EQ(t.ctx.options.linkPort, 3);
    EXPECT_EQ(t.ctx.setup.options.keyboardType, KeyboardType::preh);
    EXPECT_TRUE(t.tp.speaker.tones().empty());
}

TEST_F(MenuProgram, ReservedTypeSendsNothing) {
    writeSetup("X.KBD", KeyboardType::reserved);
    vt.key(kbF10);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_FALSE(shows(snaps[0], " Status: "));
    EXPECT_FALSE(shows(snaps[0], "Send using"));
    EXPECT_NE(snaps[0][24].find("\xB3 Reserved        \xB3"), std::string::npos);
    EXPECT_FALSE(devices.serialOpened);
    EXPECT_TRUE(devices.transcript.empty());
}

struct PortCase {
    std::vector<std::string> args;
    int row;            // of the port chosen first, on the screen
    std::uint8_t link;  // after OK; Cancel where 0 (the test platform has COM1 alone)
};

struct PortAfterKeyboardInterface : MenuProgram, ::testing::WithParamInterface<PortCase> {};

TEST_P(PortAfterKeyboardInterface, TheKeypadTypeStartsOnAPortItOffers) {
    const PortCase& pc = GetParam();
    vt.keys({kbF10, 'k', kbEnter});  // a run over KBD
    vt.key(kbEnter);                 // the completion box
    vt.keys({kbAltF3, kbF6, 'n', kbDown, kbDown, kbDown, kbDown,
             kbEnter});  // the keypad type, which has no KBD button
    vt.key(kbF10);
    snap();
    if (pc.link != 0) {
        vt.key(kbEnter);
        vt.key(kbEnter);  // the completion box
    } else {
        vt.key(kbEsc);
    }
    quitWithoutSaving();
    EXPECT_EQ(run(pc.args), 0);

    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_FALSE(shows(snaps[0], "Send using KBD"));
    for (int row = 11; row <= 14; ++row) {
        const bool chosen =
            snaps[0][static_cast<std::size_t>(row)].find("(\x07)  Send using") != std::string::npos;
        EXPECT_EQ(chosen, row == pc.row) << row << ": " << snaps[0][static_cast<std::size_t>(row)];
    }
    EXPECT_EQ(t.ctx.options.linkPort, pc.link != 0 ? pc.link : kKeyboardInterfaceLink);
    EXPECT_EQ(devices.serialOpened, pc.link != 0);
    EXPECT_EQ(t.ctx.setup.options.keyboardType, KeyboardType::slatePad);
}

INSTANTIATE_TEST_SUITE_P(MenuProgram, PortAfterKeyboardInterface,
                         ::testing::Values(PortCase{{"x"}, 11, 1}, PortCase{{"x", "/3"}, 13, 0},
                                           PortCase{{"x", "/K"}, 11, 1}));

TEST(PortDialog, KeyboardInterfaceOnlyWhereOffered) {
    for (bool offer : {false, true}) {
        auto d = makePortDialog(offer);
        auto* ports = dynamic_cast<tui::RadioButtons*>(d->current());
        ASSERT_NE(ports, nullptr);  // the focus starts on the ports
        EXPECT_EQ(ports->items().size(), offer ? 5u : 4u);
        EXPECT_EQ(ports->helpCtx, hcProgramKeyboard);
        EXPECT_EQ(d->title, "");
    }
}

TEST_F(MenuProgram, TheScreenFollowsAResizeDuringTheRun) {
    int width = 0;
    std::string statusText, bottom;
    vt.action([&] {
        t.tp.clock.scheduleIn(2000, [&] { vt.resize(100, 30); });
        t.tp.clock.scheduleIn(2500, [&] {
            width = vt.cells().width();
            statusText = vt.text(10, 7, 56);
            bottom = vt.text(29);
        });
    });
    programOver(false);
    vt.key(kbEnter);
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(statusText.rfind(" Status:  [ (COM1) Programming Keys... ", 0), 0u) << statusText;
    EXPECT_NE(bottom.find("TALVO V3.41"), std::string::npos) << bottom;
}

TEST_F(MenuProgram, KeysAreMarkedInKeyNumberOrderAndTheGridReturnsToNormal) {
    // The label cell of each key in the layout view's own cells (windows may cover the screen's).
    const auto marked = [this](int n) {
        LayoutWindow* w = program->application().layoutWindow();
        if (!w) return false;
        const KeyPosition p = keyPosition(n);
        return w->view()->cells().at(6 * (p.column - 1) + 2, 2 * (p.row - 1) + 2).attr == 0x70;
    };
    std::vector<int> order;
    bool stayMarked = true;
    vt.onPresent = [&](const tui::CellBuffer&) {
        for (int n = 1; n <= kKeyCount; ++n) {
            const bool seen = std::find(order.begin(), order.end(), n) != order.end();
            if (marked(n) && !seen) order.push_back(n);
            if (seen && !marked(n) && order.size() < kKeyCount) stayMarked = false;
        }
    };
    bool cleared = false;
    programOver(false);
    vt.key(kbEnter);  // the completion box
    vt.action([&] {
        // The run is over: the grid has its normal look again.
        cleared = true;
        for (int n = 1; n <= kKeyCount; ++n)
            cleared = cleared && !marked(n);
    });
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kKeyCount));
    for (int n = 1; n <= kKeyCount; ++n)
        EXPECT_EQ(order[static_cast<std::size_t>(n - 1)], n);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(stayMarked);  // a marked key stays marked while the keys go out
}

TEST_F(MenuProgram, DecliningTheMacroQuestionSendsNothing) {
    writeSetup("X.KBD", KeyboardType::noMacros, [](KeyboardSetup& s) {
        s.keyAt(1, 1).lower() = keyToken("a") + keyToken("b").substr(1);
    });
    vt.key(kbF10);
    snap();
    vt.key(kbEsc);  // Cancel
    vt.key(kbF10);
    vt.key(kbEnter);  // Yes
    snap();
    vt.key(kbEsc);  // and Cancel in the port dialog
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_TRUE(shows(snaps[0], " Layout contains MACROS !!"));
    EXPECT_FALSE(shows(snaps[0], "Send using"));
    EXPECT_TRUE(shows(snaps[1], "Send using COM1"));
    EXPECT_FALSE(devices.serialOpened);
    EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{300, 300}, {300, 300}}));
}

TEST_F(MenuProgram, APortWithoutADeviceIsReportedAndTheRunGoesOn) {
    vt.keys({kbF10, kbDown, kbEnter});  // COM2: nothing there
    snap();
    vt.key(kbEnter);
    snap();
    vt.key(kbEnter);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    // The error box in its place: (20, 7) to (60, 18) of the desktop.
    EXPECT_EQ(snaps[0][8].substr(20, 4), "\xC9\xCD[\xFE");
    EXPECT_EQ(snaps[0][18][59], '\xBC');
    EXPECT_EQ(snaps[0][10].substr(20, 37), "\xBA  Error !! COM port not found or COM");
    EXPECT_TRUE(shows(snaps[1], "Communication Error !!"));
    EXPECT_FALSE(shows(snaps[2], " Status: "));
    EXPECT_EQ(t.ctx.options.linkPort, 2);
}

// The user presses the corner keys three seconds into the wait.
struct SlowCorners : MenuProgram {
    SlowCorners() : MenuProgram("corners=3000") {}
};

TEST_F(SlowCorners, TheWaitForProgramModeHasALayoutWindowOfItsOwn) {
    struct Probe {
        int layoutWindows = 0;
        std::uint16_t topHelp = 0xFFFF;
        int secondsLeft = 0;
        bool blink = false;
    };
    Probe probes[2];
    auto probe = [this](Probe& p) {
        tui::Desktop* desktop = program->application().desktop();
        for (tui::View* v : desktop->children()) {
            if (auto* w = dynamic_cast<LayoutWindow*>(v)) {
                ++p.layoutWindows;
                p.topHelp = w->helpCtx;
                p.secondsLeft = w->view()->secondsLeft;
                p.blink = w->view()->blinkPhase;
            }
        }
    };
    vt.keys({kbF10, kbDown, kbDown, kbDown, kbDown});
    vt.action([&] {
        t.tp.clock.scheduleIn(1800, [&] { probe(probes[0]); });
        t.tp.clock.scheduleIn(2300, [&] { probe(probes[1]); });
    });
    vt.key(kbEnter);
    vt.key(kbEnter);  // the completion box
    quit();
    EXPECT_EQ(run({"x"}), 0);
    for (const Probe& p : probes) {
        EXPECT_EQ(p.layoutWindows, 2);  // the editing one beneath
        EXPECT_EQ(p.topHelp, tui::hcNoContext);
        EXPECT_GT(p.secondsLeft, 0);
        EXPECT_LT(p.secondsLeft, 15);
    }
    EXPECT_NE(probes[0].blink, probes[1].blink);
}

struct FaultCase {
    const char* options;
    bool keyboardInterface;
    const char* boxLine;
};

struct KeyboardFault : MenuProgram, ::testing::WithParamInterface<FaultCase> {
    KeyboardFault() : MenuProgram(GetParam().options) {}
};

TEST_P(KeyboardFault, GivesTheErrorBoxAndTheProgramGoesOn) {
    const FaultCase c = GetParam();
    programOver(c.keyboardInterface);
    snap();  // the error box
    vt.key(kbEnter);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(shows(snaps[0], c.boxLine));
    EXPECT_FALSE(shows(snaps[0], "POS Setup completed."));
    EXPECT_FALSE(shows(snaps[1], c.boxLine));
    EXPECT_FALSE(shows(snaps[1], " Status: "));
    EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{300, 300}}));
    ASSERT_FALSE(devices.transcript.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MenuProgram, KeyboardFault,
    ::testing::Values(FaultCase{"fail=20", false, "Communication Error !!"},
                      FaultCase{"nak=20", false, "Error !! Key programming error !!"},
                      FaultCase{"badecho=20", true, "Error !! Key programming error !!"},
                      FaultCase{"corners=never", true, "Communication Error !!"}));

}  // namespace
}  // namespace talvo::test
