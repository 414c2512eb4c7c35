// The classic look on the virtual screen: cells and attributes.
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

TEST_F(TuiTest, DesktopMenuBarAndStatusLine) {
    app.flushScreen();
    // Menu bar: grey, hot letters red, starting at column 1 with a blank around each item.
    EXPECT_EQ(row(0).substr(0, 40), std::string("  \xF0  File  Keyboard  Test-window        "));
    EXPECT_EQ(term.attr(0, 0), 0x70);
    EXPECT_EQ(term.attr(2, 0), 0x74);  // the triple bar is its own hot letter
    EXPECT_EQ(term.attr(5, 0), 0x74);  // F of File
    EXPECT_EQ(term.attr(6, 0), 0x70);
    // Desktop of ░ in blue on grey.
    for (int y = 1; y < 24; ++y) {
        EXPECT_EQ(term.cells().at(0, y).ch, 0xB0);
        EXPECT_EQ(term.attr(79, y), 0x71);
    }
    // Status line: key-only items are not drawn.
    EXPECT_EQ(row(24).substr(0, 50), " TALVO NONAME.KBD  F10-Program Kbd  Alt-F3 Close  ");
    EXPECT_EQ(term.attr(1, 24), 0x70);
    EXPECT_EQ(term.attr(7, 24), 0x74);   // the marked file name
    EXPECT_EQ(term.attr(20, 24), 0x74);  // F10
    EXPECT_EQ(term.attr(23, 24), 0x70);
    // Alt-F3 Close is greyed: no window, so the close command is disabled.
    EXPECT_EQ(term.attr(35, 24), 0x78);
    EXPECT_EQ(term.attr(37, 24), 0x78);
}

TEST_F(TuiTest, MenuBoxFrameShadowAndHighlight) {
    term.key(kbAltF);
    term.action([this] {
        app.flushScreen();
        // The box hangs under "File": blank column, single-line frame, items from column 6.
        const std::string line(13, '\xC4');
        EXPECT_EQ(row(1).substr(3, 17), " \xDA" + line + "\xBF ");
        EXPECT_EQ(row(2).substr(3, 17), " \xB3 New         \xB3 ");
        EXPECT_EQ(row(3).substr(3, 17), " \xB3 Open...  F3 \xB3 ");
        EXPECT_EQ(row(5).substr(3, 17), " \xC3" + line + "\xB4 ");
        EXPECT_EQ(row(6).substr(3, 17), " \xB3 Exit  Alt+X \xB3 ");
        EXPECT_EQ(row(7).substr(3, 17), " \xC0" + line + "\xD9 ");
        EXPECT_EQ(term.attr(5, 2), 0x20);   // the current item, selected colour
        EXPECT_EQ(term.attr(6, 2), 0x24);   // its hot letter
        EXPECT_EQ(term.attr(6, 3), 0x74);   // another item's hot letter
        EXPECT_EQ(term.attr(4, 3), 0x70);   // the frame
        EXPECT_EQ(term.attr(20, 3), 0x08);  // the shadow, two columns wide
        EXPECT_EQ(term.attr(21, 3), 0x08);
        EXPECT_EQ(term.attr(22, 3), 0x71);
        EXPECT_EQ(term.cells().at(20, 3).ch, 0xB0);  // the shadow keeps the characters
        EXPECT_EQ(term.attr(5, 8), 0x08);
        EXPECT_EQ(term.attr(4, 8), 0x71);
        EXPECT_EQ(term.attr(5, 0), 0x24);  // "File" selected on the bar
    });
    term.key(kbDown);
    term.action([this] {
        app.flushScreen();
        EXPECT_EQ(term.attr(5, 2), 0x70);
        EXPECT_EQ(term.attr(5, 3), 0x20);
        // Moving the highlight by one item costs little.
        EXPECT_LT(term.lastPresentBytes(), 200u);
    });
    term.keys({kbEsc, kbEsc});
    term.action([this] {
        app.flushScreen();
        EXPECT_EQ(term.cells().at(6, 3).ch, 0xB0);  // closed: the desktop is back
        EXPECT_EQ(term.attr(6, 3), 0x71);
        EXPECT_EQ(term.attr(5, 0), 0x74);
    });
    runUntilQuit();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(TuiTest, ActiveWindowHasDoubleFrameTitleAndCloseIcon) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 2, 40, 10), "Status"));
    ASSERT_NE(w, nullptr);
    w->flags = wfMove | wfClose;
    w->drawView();
    app.flushScreen();
    const int top = 3;  // desktop row 2 is screen row 3
    EXPECT_EQ(term.text(10, top, 30), "\xC9\xCD[\xFE]" + std::string(6, '\xCD') + " Status " +
                                          std::string(10, '\xCD') + "\xBB");
    EXPECT_EQ(term.attr(10, top), 0x1F);  // active frame: white on blue
    EXPECT_EQ(term.attr(13, top), 0x1A);  // the close icon's square
    EXPECT_EQ(term.attr(22, top), 0x1F);  // the title
    EXPECT_EQ(term.text(10, top + 1, 1), "\xBA");
    EXPECT_EQ(term.text(10, top + 7, 1), "\xC8");
    EXPECT_EQ(term.attr(40, top + 1), 0x08);  // shadow
    // A second window makes the first passive: single line, no icon.
    app.insertWindow(std::make_unique<Window>(Rect(50, 12, 70, 20), "Other"));
    app.flushScreen();
    EXPECT_EQ(term.text(10, top, 5), "\xDA\xC4\xC4\xC4\xC4");
    EXPECT_EQ(term.attr(10, top), 0x17);
    // Alt-F3 in the status line is enabled now that a window is selected.
    app.idle();
    app.flushScreen();
    EXPECT_EQ(term.attr(35, 24), 0x70);
    EXPECT_EQ(term.attr(37, 24), 0x74);
}

TEST_F(TuiTest, PaletteIndexOutsideAPaletteGivesTheErrorColour) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "W"));
    View* v = w->insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
    EXPECT_EQ(v->mapColor(1), 0x17);  // no palette of its own: the window's entry 1
    EXPECT_EQ(w->mapColor(6), 0x1E);
    EXPECT_EQ(w->mapColor(7), 0x71);
    EXPECT_EQ(w->mapColor(9), kErrorAttr);
    EXPECT_EQ(w->mapColor(0), kErrorAttr);
    app.palette = AppPalette::monochrome;
    EXPECT_EQ(w->mapColor(6), 0x07);
    EXPECT_EQ(appPalette(AppPalette::color).size(), 135u);
    EXPECT_EQ(appPalette(AppPalette::color)[132], 0x30);  // help viewer text
}

}  // namespace
}  // namespace talvo::tui::test
