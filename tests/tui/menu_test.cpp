// Menus and the status line driven by scripted keys and mouse events.
#include "tui/menu_box.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

using Commands = std::vector<std::uint16_t>;

struct Script {
    const char* what;
    std::vector<std::uint16_t> keys;
    Commands expected;
};

TEST_F(TuiTest, MenuKeysReachTheirCommands) {
    const Script scripts[] = {
        {"F3 works with the menu closed", {kbF3}, {cmdOpenFile}},
        {"F3 works inside the open File menu", {kbAltF, kbF3}, {cmdOpenFile}},
        {"Enter chooses the highlighted item", {kbAltF, kbDown, kbEnter}, {cmdOpenFile}},
        {"a hot letter chooses at once", {kbAltF, 's'}, {cmdSaveFile}},
        {"upper-case hot letters too", {kbAltF, 'X'}, {cmdExitApp}},
        {"Alt-X inside the box", {kbAltF, kbAltX}, {cmdExitApp}},
        {"Up wraps to the last item over the separator", {kbAltF, kbUp, kbEnter}, {cmdExitApp}},
        {"Right moves to the next submenu", {kbAltF, kbRight, kbEnter}, {103}},
        {"Alt and another bar letter switches menus", {kbAltF, kbAltK, kbEnter}, {103}},
        {"a command item of the bar", {kbAltT}, {cmdTest}},
        {"Esc twice leaves the bar", {kbAltF, kbEsc, kbEsc}, {}},
        {"F10 is the status line's", {kbF10}, {cmdProgram}},
        {"a key-only status item", {kbF1}, {cmdHelp}},
    };
    for (const Script& s : scripts) {
        app.commands.clear();
        for (auto k : s.keys)
            term.key(k < 0x100 ? charKeyCode(static_cast<unsigned char>(k), 0) : k);
        term.action([this] { app.putEvent(Event::command(cmdQuit)); });
        app.run();
        EXPECT_EQ(app.commands, s.expected) << s.what;
    }
}

TEST_F(TuiTest, DisabledCommandsAreGreyedAndIgnored) {
    app.disableCommand(cmdOpenFile);
    app.disableCommand(cmdProgram);
    term.keys({kbF3, kbF10, kbAltF, kbDown});
    term.action([this] {
        app.idle();  // the views hear of the changed command set while idle
        app.flushScreen();
        EXPECT_EQ(term.attr(6, 3), 0x28);    // selected and disabled
        EXPECT_EQ(term.attr(20, 24), 0x78);  // F10-Program Kbd greyed
    });
    term.keys({kbEnter, 'o', kbEsc, kbEsc});
    runUntilQuit();
    // Redrawing the bar is enough to grey a command item of its own.
    app.disableCommand(cmdTest);
    app.menuBar()->drawView();
    app.flushScreen();
    EXPECT_EQ(term.attr(22, 0), 0x78);
    EXPECT_TRUE(app.commands.empty());
    // Saving and restoring the whole set.
    const CommandSet saved = app.getCommands();
    app.enableCommands(CommandSet{cmdOpenFile, cmdProgram});
    EXPECT_TRUE(app.commandEnabled(cmdOpenFile));
    app.setCommands(saved);
    EXPECT_FALSE(app.commandEnabled(cmdOpenFile));
    EXPECT_FALSE(app.commandEnabled(cmdProgram));
}

TEST_F(TuiTest, AltSpaceChoosesTheSystemItemFromAnywhere) {
    term.bytes("\x1b ");  // Alt-Space as a terminal sends it: the bar closed
    term.key(0x2100);     // Alt-F, then Alt-Space with the File box open
    term.key(kbSpace, kModAlt);
    term.key(kbSpace);  // Space alone opens nothing
    runUntilQuit();
    EXPECT_EQ(app.commands, (Commands{102, 102}));
}

TEST_F(TuiTest, MouseOnTheMenuBarAndInABox) {
    term.click(22, 0);                     // "Test-window"
    term.mouse(MouseAction::press, 6, 0);  // "File": the box opens under it
    term.mouse(MouseAction::release, 6, 0);
    term.click(8, 3);  // "Open..."
    term.mouse(MouseAction::press, 6, 0);
    term.mouse(MouseAction::release, 6, 0);
    term.click(60, 12);  // outside: closes
    runUntilQuit();
    EXPECT_EQ(app.commands, (Commands{cmdTest, cmdOpenFile}));
}

TEST(MenuBoxBounds, SizesToItemsInsideTheRectangle) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    Application app(term);
    Menu keyMenu{{menuItem("~1~. Key Lower definition", 170),
                  menuItem("~2~. Key Upper 1 def (Func1+Key)", 171),
                  menuItem("~3~. Key Upper 2 def (Func2+Key)", 172),
                  menuItem("~4~. Func 1 Key", 173), menuItem("~5~. Func 2 Key", 174),
                  menuItem("~6~. Func 1 Toggle Key", 175)}};
    EXPECT_EQ(MenuBox::boundsFor(Rect(28, 6, 55, 14), keyMenu), Rect(19, 6, 55, 14));
    EXPECT_EQ(MenuBox::boundsFor(Rect(0, 0, 80, 25), keyMenu), Rect(0, 0, 36, 8));
    Menu two{{menuItem("~1~. Key is always function", 181),
              menuItem("~2~. Key controlled by NumLock", 182)}};
    EXPECT_EQ(MenuBox::boundsFor(Rect(28, 6, 55, 14), two), Rect(21, 6, 55, 10));
    Menu tiny{{menuItem("~A~", 1)}};
    EXPECT_EQ(MenuBox::boundsFor(Rect(5, 5, 80, 25), tiny), Rect(5, 5, 15, 8));  // at least 10 wide
}

struct PopupTest : TuiTest {
    Menu menu{{menuItem("~1~. Key Lower definition", 170),
               menuItem("~2~. Key Upper 1 def (Func1+Key)", 171),
               menuItem("~3~. Key Upper 2 def (Func2+Key)", 172)}};
    std::uint16_t runBox() {
        MenuBox box(Rect(28, 6, 55, 14), menu);
        return app.execView(&box);
    }
};

TEST_F(PopupTest, DigitsEnterAndEscChooseOrCancel) {
    term.type("3");
    EXPECT_EQ(runBox(), 172);
    term.keys({kbDown, kbEnter});
    EXPECT_EQ(runBox(), 171);
    term.key(kbEsc);
    EXPECT_EQ(runBox(), 0);
    term.click(40, 8);  // second item row of the box at (19,6)-(55,11)
    EXPECT_EQ(runBox(), 171);
    term.click(5, 20);  // outside
    EXPECT_EQ(runBox(), 0);
}

TEST_F(PopupTest, DisabledItemsAreShownButNotChosen) {
    app.disableCommand(171);
    term.type("2");  // highlights the item but does not choose it
    term.key(kbEnter);
    term.action([this] {
        app.flushScreen();
        EXPECT_EQ(term.attr(24, 8), 0x28);  // greyed, highlighted
    });
    term.key(kbEsc);
    EXPECT_EQ(runBox(), 0);
}

// A box that lays its items out side by side and places their mouse areas itself.
class SideBySideBox : public MenuBox {
  public:
    SideBySideBox(Menu& m) : MenuBox(ExactBounds{}, Rect(8, 9, 71, 16), m) {}
    Rect getItemRect(int index) const override {
        return Rect(1 + 10 * index, 1, 11 + 10 * index, 6);
    }
    void draw() override {
        drawFrame();
        for (int i = 0; i < static_cast<int>(menu()->items.size()); ++i) {
            DrawBuffer b(10);
            b.moveChar(0, ' ', static_cast<Attr>(itemColor(i) & 0xFF), 10);
            b.moveCStr(1, menu()->items[static_cast<std::size_t>(i)].name, itemColor(i));
            writeLine(3 + 10 * i, 1, 10, 1, b);
        }
    }
};

TEST_F(PopupTest, ASubclassDrawsItsItemsAndPlacesTheirMouseAreas) {
    Menu shapes{{menuItem("~1~. A", 170), menuItem("~2~. B", 171), menuItem("~3~. C", 172)}};
    SideBySideBox box(shapes);
    term.keys({kbRight, kbRight});
    term.action([this] {
        app.flushScreen();
        EXPECT_EQ(term.attr(33, 10), 0x20);  // third item drawn selected at its own place
    });
    term.key(kbEnter);
    EXPECT_EQ(app.execView(&box), 172);
    term.click(9 + 10 + 3, 13);  // inside item 2's mouse area, a line below the labels
    EXPECT_EQ(app.execView(&box), 171);
}

}  // namespace
}  // namespace talvo::tui::test
