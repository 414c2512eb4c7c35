#include "layout/test_keys_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/commands.h"
#include "layout/layout_commands.h"
#include "platform/key_codes.h"
#include "support/test_platform.h"
#include "tui/application.h"
#include "tui/commands.h"
#include "tui/virtual_terminal.h"

namespace talvo {
namespace {

// The commands the window greys while it is open.
const std::uint16_t kGreyed[] = {tui::cmdMenu,         tui::cmdHelp,    cmdDefineLayout,
                                 cmdConfigureKeyboard, cmdConfigureMsr, cmdProgramKeyboard,
                                 cmdTestWindow,        cmdLayoutSpare};

// A reader that is never read: the view only holds it in raw key capture.
struct HeldReader : KeyReader {
    CapturedKey read(EditorMode) override { return {}; }
    CapturedKey handedOver(std::uint16_t, EditorMode) override { return {}; }
    bool scrollLock() override { return false; }
};

struct TestWindowTest : ::testing::Test {
    test::TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    // The reader and the menu outlive the application, whose window holds and marks them.
    HeldReader reader;
    tui::MenuItem fileItem, keyboardItem, msrItem;
    ShellMenu menu{nullptr, &fileItem, &keyboardItem, &msrItem};
    tui::Application app{vt};
    TestKeysWindow* window = nullptr;

    TestWindowTest() { app.init(); }
    void open() {
        window = static_cast<TestKeysWindow*>(
            app.insertWindow(std::make_unique<TestKeysWindow>(t.ctx, menu, reader)));
        ASSERT_NE(window, nullptr);
    }
    TestKeysView& view() { return *window->view(); }
    void closeWindow() {
        window->close();
        app.emptyTrash();
    }
    void press(std::uint16_t key) {
        tui::Event e = tui::Event::key(key);
        view().handleEvent(e);
        EXPECT_EQ(e.what, tui::evNothing);
    }
    void press(std::initializer_list<std::uint16_t> keys) {
        for (std::uint16_t k : keys)
            press(k);
    }
    void type(std::string_view text) {
        for (char c : text)
            press(static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c)));
    }
    // Line 1 to 19 of the log as the screen shows it (the view's interior starts at (2, 3)).
    std::string logLine(int line) {
        app.flushScreen();
        return vt.text(2, 2 + line, 75);
    }
    static std::string padded(std::string s) {
        s.resize(75, ' ');
        return s;
    }
};

TEST_F(TestWindowTest, WindowAndViewAsLaidOut) {
    open();
    EXPECT_EQ(window->title, "Test Keys");
    EXPECT_EQ(window->getBounds(), tui::Rect(1, 1, 78, 22));
    EXPECT_EQ(window->flags, tui::wfMove | tui::wfClose);
    EXPECT_FALSE(window->getState(tui::sfShadow));
    EXPECT_EQ(view().size(), (tui::Point{75, 19}));
    EXPECT_TRUE(reader.rawKeyCapture());  // while the window is open
    EXPECT_EQ(logLine(1), padded(""));
    EXPECT_EQ(vt.attr(3, 3), 0x17);  // the view's colour 1 in a blue window
    EXPECT_EQ(vt.cursor().x, 3);     // column 2 of line 1
    EXPECT_EQ(vt.cursor().y, 3);
    EXPECT_TRUE(vt.cursor().visible);
}

TEST_F(TestWindowTest, NamesFollowEachOtherAndOnlyEnterBreaksTheLine) {
    open();
    type("aB");
    press({kbEsc, kbF1, kbSpace, kbAltF1, kbUp, 0xFF02, kbEnter});
    EXPECT_EQ(logLine(1), padded(" aB<Esc><F1> <AltF1><Up>LShft<Enter>"));
    EXPECT_EQ(view().line(), 2);
    EXPECT_EQ(view().column(), 1);
    type("x");
    press(kbPadEnter);  // "<^M>" breaks the line too
    type("y");
    EXPECT_EQ(logLine(2), padded("x<^M>"));
    EXPECT_EQ(logLine(3), padded("y"));
    app.flushScreen();
    EXPECT_EQ(vt.cursor().x, 2 + 1);  // after the "y", line 3
    EXPECT_EQ(vt.cursor().y, 3 + 2);
}

TEST_F(TestWindowTest, ANameTooLongForTheLineWrapsOntoTheNext) {
    open();
    for (int i = 0; i < 14; ++i)
        press(kbF10);  // "<F10>" reaches column 72
    EXPECT_EQ(view().column(), 72);
    press(kbF10);  // three characters fit, "0>" goes on
    std::string first = " ";
    for (int i = 0; i < 14; ++i)
        first += "<F10>";
    EXPECT_EQ(logLine(1), first + "<F1 ");  // the last column stays blank
    EXPECT_EQ(view().line(), 2);
    EXPECT_EQ(view().column(), 4);  // the rest's length + 2
    press(kbF9);
    EXPECT_EQ(logLine(2), padded("0> <F9>"));
    // At the last column nothing of a name fits: it goes whole onto the next line, and an
    // Enter that went there breaks the line once more.
    while (view().column() + 5 <= 75)
        press(kbF10);
    press(kbF10);
    while (view().column() < 75)
        type("z");
    EXPECT_EQ(view().column(), 75);
    press(kbEnter);
    EXPECT_EQ(logLine(4), padded("<Enter>"));
    EXPECT_EQ(view().line(), 5);
    EXPECT_EQ(view().column(), 1);
}

TEST_F(TestWindowTest, AfterNineteenLinesTheLogStartsOverOnABlankScreen) {
    open();
    for (int i = 0; i < 18; ++i) {
        type("k");
        press(kbEnter);
    }
    EXPECT_EQ(view().line(), 19);
    EXPECT_EQ(logLine(18), padded("k<Enter>"));
    type("q");
    press(kbEnter);
    EXPECT_EQ(view().line(), 1);
    for (int line = 1; line <= 19; ++line)
        EXPECT_EQ(logLine(line), padded("")) << line;
    type("w");
    EXPECT_EQ(logLine(1), padded("w"));
}

TEST_F(TestWindowTest, ShiftKeyAfterAShiftedCharacterIsNotLogged) {
    open();
    type("A");
    press(0xFF02);  // the Shift that typed it, let go
    press(0xFF02);  // Shift alone
    type("a");
    press(0xFF01);
    type("!");
    press(0xFF88);
    type("?");
    press(0xFF04);
    type(":");
    press(0xFF20);  // Num is no shift key
    EXPECT_EQ(logLine(1), padded(" ALShftaRShft!?:Num"));
}

TEST_F(TestWindowTest, CommandsMadeOfKeysAreTurnedBackIntoKeys) {
    open();
    for (std::uint16_t c :
         {tui::cmdHelp, tui::cmdMenu, cmdProgramKeyboard, cmdSave, cmdOpen, cmdExit}) {
        tui::Event e = tui::Event::command(c);
        view().handleEvent(e);
        EXPECT_EQ(e.what, tui::evNothing) << c;
    }
    EXPECT_EQ(logLine(1), padded(" <F1><F10><F5><F2><F3><AltX>"));
    tui::Event other = tui::Event::command(cmdNew);
    view().handleEvent(other);
    EXPECT_EQ(other.what, tui::evCommand);
    // Alt-F3 as a key is logged, with a pause; as the close command it closes the window.
    const std::uint64_t before = t.tp.clock.nowMs();
    press(kbAltF3);
    EXPECT_EQ(t.tp.clock.nowMs(), before + 500);
    tui::Event close = tui::Event::command(tui::cmdClose);
    window->handleEvent(close);
    app.emptyTrash();
    EXPECT_TRUE(app.desktop()->children().size() == 1);  // only the background is left
    EXPECT_FALSE(reader.rawKeyCapture());
}

TEST_F(TestWindowTest, MovingTheWindowClearsTheLogButKeepsThePlace) {
    open();
    type("abc");
    press(kbEnter);
    type("d");
    window->drawView();  // a redraw that is no move keeps the log
    EXPECT_EQ(logLine(1), padded(" abc<Enter>"));
    window->moveTo(3, 2);
    app.flushScreen();
    EXPECT_EQ(vt.text(4, 4, 75), padded(""));  // the view moved with the window
    EXPECT_EQ(vt.text(4, 5, 75), padded(""));
    {
        const RawKeyCapture editorRun(reader);  // another capture ending meanwhile
    }
    EXPECT_TRUE(reader.rawKeyCapture());
    type("e");
    app.flushScreen();
    EXPECT_EQ(vt.text(4, 4, 75), padded(""));
    EXPECT_EQ(vt.text(4, 5, 75), padded(" e"));  // after the "d" that was there
    EXPECT_EQ(vt.cursor().x, 4 + 2);
    EXPECT_EQ(vt.cursor().y, 5);
}

TEST_F(TestWindowTest, TheLogOutlivesAResizeOfTheTerminal) {
    open();
    type("xy");
    vt.resize(100, 30);
    app.flushScreen();
    vt.resize(80, 25);
    app.flushScreen();
    EXPECT_EQ(logLine(1), padded(" xy"));
    type("z");
    EXPECT_EQ(logLine(1), padded(" xyz"));
    EXPECT_EQ(vt.cursor().x, 2 + 4);
}

TEST_F(TestWindowTest, CommandsAndMenuMarksComeBackAsTheyWere) {
    app.disableCommand(cmdNew);
    app.enableCommand(tui::cmdHelp);
    keyboardItem.disabled = true;
    const tui::CommandSet before = app.getCommands();
    open();
    for (std::uint16_t c : kGreyed)
        EXPECT_FALSE(app.commandEnabled(c)) << c;
    EXPECT_TRUE(fileItem.disabled && keyboardItem.disabled && msrItem.disabled);
    closeWindow();
    EXPECT_TRUE(app.getCommands() == before);
    EXPECT_FALSE(fileItem.disabled);
    EXPECT_TRUE(keyboardItem.disabled);
    EXPECT_FALSE(msrItem.disabled);
    EXPECT_FALSE(reader.rawKeyCapture());
}

TEST_F(TestWindowTest, ALayoutWindowClosedMeanwhileGetsItsCommandsBack) {
    // As the layout window leaves things while it is open.
    t.ctx.layoutWindowOpen = true;
    app.disableCommands(tui::CommandSet(kLayoutWindowCommands));
    keyboardItem.disabled = msrItem.disabled = true;
    open();
    // The layout window goes: its view gives back what it greyed, which the test window keeps
    // greyed while it is open.
    t.ctx.layoutWindowOpen = false;
    app.enableCommands(tui::CommandSet(kLayoutViewRestores));
    keyboardItem.disabled = msrItem.disabled = false;
    tui::Event changed;
    changed.what = tui::evBroadcast;
    changed.message.command = tui::cmdCommandSetChanged;
    view().handleEvent(changed);
    for (std::uint16_t c : kGreyed)
        EXPECT_FALSE(app.commandEnabled(c)) << c;
    closeWindow();
    EXPECT_TRUE(app.commandEnabled(cmdDefineLayout));
    EXPECT_TRUE(app.commandEnabled(cmdConfigureKeyboard));
    EXPECT_FALSE(keyboardItem.disabled);
    EXPECT_FALSE(msrItem.disabled);
}

}  // namespace
}  // namespace talvo
