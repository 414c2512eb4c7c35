// Frames: what reaches the terminal, and when. Drawing only marks the screen damaged; the event
// loop presents one frame when it has nothing left to do, before it sleeps, and sleeps until
// input comes.
#include "tui/terminal_keyboard.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

// Draws itself three times for each key it is given, and reads one key straight from the
// terminal on Ctrl-A, as the key capture does.
class Scribbler : public View {
  public:
    Scribbler(const Rect& r, Terminal& t) : View(r), keyboard(t) { options |= ofSelectable; }
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what != evKeyDown || e.keyDown.charCode() < 'a') return;
        for (int i = 0; i < 3; ++i) {
            writeChar(i, 0, e.keyDown.charCode(), 1, 1);
            drawView();
        }
        clearEvent(e);
    }
    void draw() override {}
    TerminalKeyboard keyboard;
};

struct FramesTest : TuiTest {
    std::vector<int> frames;
    // Records the frames presented so far when the script gets here.
    void mark() {
        term.action([this] { frames.push_back(term.presents()); });
    }
    std::vector<int> steps() const {
        std::vector<int> d;
        for (std::size_t i = 1; i < frames.size(); ++i)
            d.push_back(frames[i] - frames[i - 1]);
        return d;
    }
};

TEST(Frames, BuildingTheScreenSendsNothingBeforeTheFirstWait) {
    VirtualClock clock;
    VirtualTerminal term(clock);
    TestApp app(term);
    app.init();
    app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "One"));
    EXPECT_EQ(term.presents(), 0);
    term.action([&] {
        EXPECT_EQ(term.presents(), 1);  // the whole first screen at once
        EXPECT_EQ(term.cells().at(0, 1).ch, 0xC9);
        EXPECT_EQ(term.text(24).substr(0, 10), " TALVO NON");
        app.putEvent(Event::command(cmdQuit));
    });
    app.run();
    EXPECT_EQ(term.presents(), 1);
}

TEST_F(FramesTest, EachKeyGivesOneFrameHoweverMuchItDraws) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "W"));
    auto* s = w->insert(std::make_unique<Scribbler>(Rect(1, 1, 10, 2), term));
    s->select();
    mark();
    term.key(0x2100);  // the File box opens
    mark();
    term.key(kbDown);  // its highlight moves
    mark();
    term.key(kbEsc);  // the box closes
    mark();
    term.key(kbEsc);  // the bar closes
    mark();
    term.key('q');  // three drawings
    mark();
    term.bytes("xyz");  // keys that come together: one frame for all of them
    mark();
    runUntilQuit();
    EXPECT_EQ(steps(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(term.text(1, 2, 3), "zzz");
}

TEST_F(FramesTest, AWaitOnTheTerminalOutsideTheLoopShowsTheDrawingFirst) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "W"));
    auto* s = w->insert(std::make_unique<Scribbler>(Rect(1, 1, 10, 2), term));
    app.flushScreen();
    s->writeChar(0, 0, 'K', 1, 3);
    term.action([&] { EXPECT_EQ(term.text(1, 2, 3), "KKK"); });
    term.key(charKeyCode('k', 0));
    EXPECT_TRUE(s->keyboard.waitForKey(1000));  // as the key capture reads keys
    EXPECT_EQ(s->keyboard.readKey(), charKeyCode('k', 0));
    // A handler that goes on without waiting shows its drawing by flushing.
    s->writeChar(0, 0, 'P', 1, 3);
    const int before = term.presents();
    app.flushScreen();
    EXPECT_EQ(term.presents(), before + 1);
    EXPECT_EQ(term.text(1, 2, 3), "PPP");
    app.flushScreen();  // nothing new: no frame
    EXPECT_EQ(term.presents(), before + 1);
}

TEST_F(FramesTest, AResizeGivesOneFrameAtTheNewSize) {
    std::vector<int> widths;
    term.setFeatures({});
    mark();
    term.action([&] { term.resize(100, 30); });
    mark();
    term.action([&] { widths.push_back(term.cells().width()); });
    runUntilQuit();
    EXPECT_EQ(steps(), (std::vector<int>{1}));
    EXPECT_EQ(widths, (std::vector<int>{100}));
    EXPECT_EQ(term.text(29).substr(0, 10), " TALVO NON");
}

TEST(Frames, IdleMeansAsleepUntilSomethingHappens) {
    struct CountingApp : TestApp {
        using TestApp::TestApp;
        int idles = 0;
        void idle() override {
            ++idles;
            TestApp::idle();
        }
    };
    VirtualClock clock;
    VirtualTerminal term(clock);
    CountingApp app(term);
    app.init();
    // Ten seconds without input, then the quit command.
    clock.scheduleIn(10000, [&] { term.action([&] { app.putEvent(Event::command(cmdQuit)); }); });
    app.run();
    EXPECT_EQ(clock.nowMs(), 10000u);
    EXPECT_LE(app.idles, 2);  // once before the sleep, once after the wake-up
    EXPECT_EQ(term.presents(), 1);
}

TEST(Frames, CommandsTheIdleHookChangesShowInTheSameFrame) {
    struct GreyingApp : TestApp {
        using TestApp::TestApp;
        void idle() override {
            TestApp::idle();
            disableCommand(cmdTest);  // as a program's idle hook enables and disables commands
        }
    };
    VirtualClock clock;
    VirtualTerminal term(clock);
    GreyingApp app(term);
    app.init();
    term.action([&] {
        EXPECT_EQ(term.presents(), 1);
        EXPECT_EQ(term.attr(22, 0), 0x78);  // "Test-window" greyed in the first frame
        app.putEvent(Event::command(cmdQuit));
    });
    app.run();
}

// Counts the auto-repeat events of a button held on it, as a scroll bar's arrow does.
class Repeater : public View {
  public:
    explicit Repeater(const Rect& r) : View(r) {}
    int autos = 0;
    void handleEvent(Event& e) override {
        if (e.what != evMouseDown) return;
        while (mouseEvent(e, evMouseAuto))
            ++autos;
        clearEvent(e);
    }
};

TEST_F(TuiTest, AHeldButtonStillRepeatsWhileTheLoopSleeps) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 30, 8), "W"));
    auto* r = w->insert(std::make_unique<Repeater>(Rect(1, 1, 10, 2)));
    term.mouse(MouseAction::press, 2, 2);
    clock.scheduleIn(1000, [&] {
        term.mouse(MouseAction::release, 2, 2);
        term.action([&] { app.putEvent(Event::command(cmdQuit)); });
    });
    app.run();
    // After 400 ms, then every 100 ms until the release at 1000 ms.
    EXPECT_EQ(r->autos, 7);
}

}  // namespace
}  // namespace talvo::tui::test
