// Application services: status-line definitions by help context, the replaced title, menu items
// marked disabled at run time, the shell hooks, custom controls in dialogs.
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

TEST_F(TuiTest, StatusLineFollowsTheHelpContextAndTakesANewTitle) {
    app.statusLine()->definitions().push_back(StatusDef{2000, 2000, {{"~F9~-Shape", kbF9, 300}}});
    std::swap(app.statusLine()->definitions()[0], app.statusLine()->definitions()[1]);
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 40, 10), "W"));
    auto* v = w->insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
    v->options |= ofSelectable;
    v->select();
    v->helpCtx = 2000;
    app.idle();
    app.flushScreen();
    EXPECT_EQ(row(24).substr(0, 11), " F9-Shape  ");
    v->helpCtx = 1400;
    app.idle();
    app.statusLine()->setItemText(0, "TALVO V3.41 \xB3 ~ORVEK.KBD~");
    app.flushScreen();
    EXPECT_EQ(row(24).substr(0, 25), " TALVO V3.41 \xB3 ORVEK.KBD ");
    EXPECT_EQ(term.attr(15, 24), 0x74);
}

TEST_F(TuiTest, MenuBarItemsFoundByHotLetterCanBeMarkedDisabled) {
    MenuItem* keyboard = app.menuBar()->items().findByHotLetter('k');
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->name, "~K~eyboard");
    keyboard->disabled = true;
    app.menuBar()->drawView();
    app.flushScreen();
    EXPECT_EQ(term.attr(12, 0), 0x78);
    term.key(kbAltK);  // does not open it
    term.key(kbF6);    // its items' keys are off too
    runUntilQuit();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(TuiTest, ShellSuspendsAndResumesTheTerminalAndRedraws) {
    struct ShellApp : TestApp {
        using TestApp::TestApp;
        int messages = 0;
        void writeShellMsg() override { ++messages; }
    };
    VirtualTerminal t2(clock);
    ShellApp a(t2);
    a.init();
    a.flushScreen();
    bool ran = false;
    const std::size_t before = t2.bytesSent();
    a.shell([&] {
        ran = true;
        EXPECT_EQ(t2.suspends(), 1);
        EXPECT_EQ(t2.resumes(), 0);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(a.messages, 1);
    EXPECT_EQ(t2.resumes(), 1);
    a.flushScreen();                             // as the next wait for input does
    EXPECT_EQ(t2.bytesSent() - before, before);  // everything sent again, as the first time
}

// A control of the program's own: one text in the data record, typed keys appended.
class KeyField : public View {
  public:
    explicit KeyField(const Rect& r) : View(r) { options |= ofSelectable; }
    std::string text;
    std::size_t dataSize() const override { return 1; }
    void getData(DataRecord& r, std::size_t& pos) const override { r[pos++] = text; }
    void setData(const DataRecord& r, std::size_t& pos) override { text = asText(r[pos++]); }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == evKeyDown && (state & sfFocused) && e.keyDown.keyCode != kbTab &&
            e.keyDown.keyCode != kbEsc && e.keyDown.keyCode != kbEnter) {
            text += std::to_string(e.keyDown.keyCode) + ";";
            clearEvent(e);
        }
    }
};

TEST_F(TuiTest, CustomControlsTakeTheirSliceOfTheRecord) {
    Dialog d(Rect(0, 0, 50, 10), "MSR Configure");
    auto* line = d.insert(std::make_unique<InputLine>(Rect(2, 2, 8, 3), 3));
    auto* field = d.insert(std::make_unique<KeyField>(Rect(10, 2, 40, 3)));
    d.insert(std::make_unique<Button>(Rect(2, 5, 12, 7), "O~K~", cmdOK, bfDefault));
    DataRecord r{std::string("5"), std::string("old;")};
    app.disableCommand(cmdHelp);              // else the status line makes F1 the help command
    term.keys({kbTab, kbF1, kbUp, kbEnter});  // F1 and Up reach the field as keys
    EXPECT_EQ(app.executeDialog(d, &r), cmdOK);
    EXPECT_EQ(r, (DataRecord{std::string("5"), std::string("old;15104;18432;")}));
    (void)line;
    (void)field;
}

TEST_F(TuiTest, AltDigitSelectsANumberedWindowAndZoomFillsTheDesktop) {
    auto* one = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "One", 1));
    auto* two = app.insertWindow(std::make_unique<Window>(Rect(5, 5, 35, 13), "Two", 2));
    EXPECT_EQ(app.desktop()->current(), two);
    term.key(kbAlt1);
    term.action([&] {
        EXPECT_EQ(app.desktop()->current(), one);
        app.flushScreen();
        EXPECT_EQ(term.cells().at(23, 1).ch, '1');  // the number in the top line
    });
    term.action([&] { app.putEvent(Event::command(cmdZoom)); });
    runUntilQuit();
    EXPECT_EQ(one->getBounds(), Rect(0, 0, 80, 23));
}

}  // namespace
}  // namespace talvo::tui::test

namespace talvo::tui::test {
namespace {

// A window that reaches the menu bar when it goes, as the layout window does.
class TouchesMenuBar : public Window {
  public:
    explicit TouchesMenuBar(bool& seen) : Window(Rect(0, 0, 20, 6), "W"), seen_(seen) {}
    ~TouchesMenuBar() override {
        Application* a = Application::current();
        seen_ = a && a->menuBar();
        if (seen_) a->menuBar()->drawView();
    }

  private:
    bool& seen_;
};

TEST(ApplicationEnd, WindowsGoWhileTheMenuBarStillExists) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    bool seen = false;
    {
        TestApp app(term);
        app.init();
        app.insertWindow(std::make_unique<TouchesMenuBar>(seen));
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(Application::current(), nullptr);
}

}  // namespace
}  // namespace talvo::tui::test

namespace talvo::tui::test {
namespace {

TEST(ApplicationCommands, EachApplicationKeepsItsOwnSetAndViewsUseTheirApplications) {
    VirtualClock clock;
    VirtualTerminal t1(clock), t2(clock);
    TestApp a(t1);
    a.init();
    auto* w = a.insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 6), "W"));
    {
        TestApp b(t2);  // the running application now
        b.init();
        w->disableCommand(cmdTest);  // the window is on a's screen
        EXPECT_FALSE(a.commandEnabled(cmdTest));
        EXPECT_TRUE(b.commandEnabled(cmdTest));
        View loose(Rect(0, 0, 1, 1));  // on no screen: the running application's set
        loose.disableCommand(cmdOpenFile);
        EXPECT_FALSE(b.commandEnabled(cmdOpenFile));
        EXPECT_TRUE(a.commandEnabled(cmdOpenFile));
        EXPECT_FALSE(loose.commandEnabled(cmdOpenFile));
    }
    EXPECT_EQ(Application::current(), &a);
    EXPECT_FALSE(w->commandEnabled(cmdTest));
}

}  // namespace
}  // namespace talvo::tui::test
