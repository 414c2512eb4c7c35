#include "ui/msr_config_dialog.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "support/screen_text.h"
#include "support/test_platform.h"
#include "tui/virtual_terminal.h"
#include "ui/terminal_key_reader.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

std::string tok(std::string_view name) {
    return "\xF9" + std::string(name) + "\xF9";
}

struct MsrDialog : ::testing::Test {
    TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    tui::Application app{vt};
    TerminalKeyReader keys{vt};
    MsrSettings& msr() { return t.ctx.setup.msr; }
    MsrDialog() {
        app.init();
        vt.onStarved = [] { throw std::runtime_error("the dialog waits for input"); };
    }
    void run() { configureMsr(t.ctx, app, keys); }
    // Tab from the track check boxes to the n-th control that takes the focus.
    void tabTo(int n) {
        for (int i = 0; i < n; ++i)
            vt.key(kbTab);
    }
};

TEST(MsrRecord, EveryFieldBothWays) {
    MsrSettings m;
    m.tracks = 0x0B;
    m.options = 0x05;
    m.dataPlayDelay = "12";
    m.headerKey = tok("H");
    m.separatorKey = tok("=");
    m.interTrackKey = tok("I");
    m.trailerKey = tok("Enter");
    const tui::DataRecord r = msrRecord(m);
    EXPECT_EQ(r, (tui::DataRecord{std::uint16_t{0x0B}, std::uint16_t{0x05}, std::string("12"),
                                  tok("H"), tok("="), tok("I"), tok("Enter")}));
    MsrSettings back;
    applyMsrRecord(r, back);
    EXPECT_EQ(msrRecord(back), r);
}

TEST_F(MsrDialog, OkWritesTheControlsBackCancelKeepsThem) {
    vt.type(" ");            // tick ISO track 1
    vt.key(kbTab);           // the options
    vt.keys({kbDown, ' '});  // tick "Send Sentinels"
    vt.key(kbTab);           // the data play delay
    vt.type("20");
    vt.key(kbEnter);  // the default button
    run();
    EXPECT_EQ(msr().tracks, 0x01);
    EXPECT_EQ(msr().options, 0x02);
    EXPECT_EQ(msr().dataPlayDelay, "20");
    vt.type(" ");
    vt.key(kbEsc);
    run();
    EXPECT_EQ(msr().tracks, 0x01);
}

TEST_F(MsrDialog, DataPlayDelayTakesDigitsInRange) {
    vt.key(kbTab);
    vt.key(kbTab);
    vt.type("a0");  // the letter is refused
    vt.key(kbEnter);
    vt.action([this] {
        app.flushScreen();
        EXPECT_TRUE(test::screenShows(vt, "Value not in the range 1 to 255"));
    });
    vt.key(kbEnter);  // the message box
    vt.keys({kbBack, kbBack});
    vt.type("256");  // refused as a fourth character? three digits, out of range
    vt.key(kbEnter);
    vt.key(kbEnter);  // the message again
    vt.keys({kbBack, kbBack, kbBack});
    vt.type("255");
    vt.key(kbEnter);
    run();
    EXPECT_EQ(msr().dataPlayDelay, "255");
}

TEST_F(MsrDialog, KeyFieldsTakeKeysAndWriteThroughOnEnterAndTab) {
    msr().separatorKey.clear();
    tabTo(4);  // the separator field
    vt.type("=");
    vt.key(kbEnter);  // stores it and moves to the inter-tracks field
    vt.key(kbEnter);  // an empty field: Enter is its first key
    vt.keys({kbUp, kbDown, kbEnter});
    vt.key(kbEsc);  // Cancel: written-through fields stay
    run();
    EXPECT_EQ(msr().separatorKey, tok("="));
    EXPECT_EQ(msr().interTrackKey, tok("\x11\xC4\xD9") + "\x18\xF9\x19\xF9");
    EXPECT_EQ(msr().trailerKey, tok("Enter"));  // untouched
}

TEST_F(MsrDialog, TabThenCancelKeepsTheHeaderEscInsideAFieldCancelsTheDialog) {
    tabTo(3);  // the header field
    vt.type("h");
    vt.key(kbTab);
    vt.key(kbEsc);
    run();
    EXPECT_EQ(msr().headerKey, tok("h"));
    tabTo(3);
    vt.type("x");  // starts the loop on a non-empty field: Editing mode
    vt.key(kbEsc);
    run();
    EXPECT_EQ(msr().headerKey, tok("h"));
}

TEST_F(MsrDialog, ModeIndicatorAtColumn50OfRows18And19) {
    tabTo(3);
    vt.type("h");
    vt.action([this] {
        app.flushScreen();
        // The dialog (70 x 21) is centred on the desktop: its origin is at (5, 2) of the screen.
        EXPECT_EQ(vt.text(55, 20, 8), " Mode : ");
        EXPECT_EQ(vt.text(63, 20, 11), " Editing   ");
        EXPECT_EQ(vt.text(55, 21, 19), "(Scrl toggles Mode)");
    });
    vt.key(kbEnter);
    vt.action([this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(55, 20, 8), std::string(8, ' '));
        EXPECT_EQ(vt.attr(55, 20) & 0xF0, 0x70);  // grey again
    });
    vt.key(kbEsc);
    run();
}

// The dialog in the whole program, its key fields reading the terminal through the key capture
// as in talvo, on a terminal that cannot show Scroll Lock: F12 switches the mode.
struct MsrDialogUi : UiFixture {
    MsrDialogUi() {
        parts.createApplication = [this](Context& c) {
            auto p = std::make_unique<InteractiveProgram>(c, vt, PcKeyboardFrom::terminal);
            program = p.get();
            return p;
        };
    }
    void showsMode(std::string_view name) {
        vt.action([this, name = std::string(name)] {
            program->application().flushScreen();
            EXPECT_EQ(vt.text(63, 20, 11), name);
        });
    }
};

TEST_F(MsrDialogUi, F12AsTheFirstKeyOfAFieldSwitchesTheMode) {
    vt.key(kbEsc);  // the layout window greys the dialog's command
    vt.key(kbF4);
    vt.keys({kbTab, kbTab, kbTab});  // the empty header field
    vt.key(kbF12);                   // Key Entry becomes Special
    showsMode(" Special   ");
    vt.key(kbF12);
    showsMode(" Editing   ");
    vt.key(kbF12);
    showsMode(" Key Entry ");
    vt.type("h");
    vt.key(kbEnter);  // stores the field
    vt.key(kbEsc);
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(t.ctx.setup.msr.headerKey, tok("h"));
}

}  // namespace
}  // namespace talvo::test
