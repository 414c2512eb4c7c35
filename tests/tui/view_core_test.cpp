// Views, groups and windows: event phases, focus, modal execution, dragging, closing, resizing.
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

// Records which keys it saw, and clears one key when asked.
class Recorder : public View {
  public:
    // The recorder is selectable, so a window can focus it, and it adds broadcasts to its event
    // mask because the focus changes it logs arrive as broadcasts. With the default aTake of 0 it
    // clears none of the keys these tests send.
    Recorder(const Rect& r, std::string aName, std::vector<std::string>& aLog,
             std::uint16_t aTake = 0)
        : View(r), name(std::move(aName)), log(aLog), take(aTake) {
        options |= ofSelectable;
        eventMask |= evBroadcast;
    }
    // The base class handles the event first. Keys are logged whether or not they are taken, so
    // the log gives the order in which views were reached.
    void handleEvent(Event& e) override {
        View::handleEvent(e);
        if (e.what == evKeyDown) {
            log.push_back(name + ":" + std::to_string(e.keyDown.keyCode));
            if (e.keyDown.keyCode == take) clearEvent(e);
        } else if (e.what == evBroadcast && (e.message.command == cmdReceivedFocus ||
                                             e.message.command == cmdReleasedFocus)) {
            // The cast from void* goes to View first. The dynamic_cast then gives null for a null
            // pointer or a view that is no Recorder, so frames and windows leave no entry, and
            // neither does the recorder's own change.
            const auto* other = dynamic_cast<Recorder*>(static_cast<View*>(e.message.info));
            if (!other || other == this) return;
            log.push_back(
                name +
                (e.message.command == cmdReceivedFocus ? " sees focus of " : " sees release of ") +
                other->name);
        } else if (e.what == evCommand && e.message.command == 900) {
            // Ends the modal run, with 900 as the result that execView returns.
            endModal(900);
            clearEvent(e);
        }
    }
    std::string name;
    std::vector<std::string>& log;
    std::uint16_t take;
};

TEST_F(TuiTest, KeysGoThroughPreProcessFocusedAndPostProcess) {
    std::vector<std::string> log;
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 40, 10), "W"));
    auto pre = std::make_unique<Recorder>(Rect(1, 1, 5, 2), "pre", log);
    // Plain assignment drops ofSelectable, so this view sees keys by its phase alone and never
    // competes with "a" for the focus.
    pre->options = ofPreProcess;
    w->insert(std::move(pre));
    auto* a = w->insert(std::make_unique<Recorder>(Rect(1, 2, 5, 3), "a", log, 0x1E61));
    auto post = std::make_unique<Recorder>(Rect(1, 3, 5, 4), "post", log);
    post->options = ofPostProcess;
    w->insert(std::move(post));
    EXPECT_EQ(w->current(), a);
    // Drops whatever the insertions logged, so the list below holds keys alone.
    log.clear();
    Event e = Event::key(0x1E62);  // b: nobody takes it
    w->handleEvent(e);
    Event f = Event::key(0x1E61);  // a: the focused view takes it, post-process never sees it
    w->handleEvent(f);
    // 0x1E62 is 7778 and passes all three views. 0x1E61 is 7777 and stops at "a", so the list has
    // five entries and not six.
    EXPECT_EQ(log,
              (std::vector<std::string>{"pre:7778", "a:7778", "post:7778", "pre:7777", "a:7777"}));
    EXPECT_EQ(f.what, evNothing);
}

TEST_F(TuiTest, FocusChangesAreBroadcastToTheOwner) {
    std::vector<std::string> log;
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 40, 10), "W"));
    auto* a = w->insert(std::make_unique<Recorder>(Rect(1, 1, 5, 2), "a", log));
    auto* b = w->insert(std::make_unique<Recorder>(Rect(1, 2, 5, 3), "b", log));
    log.clear();
    Event tab = Event::key(kbTab);
    w->handleEvent(tab);  // the window moves the focus in insertion order
    EXPECT_EQ(w->current(), b);
    // Key 3849 is kbTab: "a" logs it but does not take it, so the window still gets to move the
    // focus. Each recorder skips its own change, which leaves one release entry from "b" and one
    // focus entry from "a".
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:3849", "b sees release of a", "a sees focus of b"}));
    EXPECT_FALSE(a->getState(sfFocused));
    EXPECT_TRUE(b->getState(sfFocused));
    Event back = Event::key(kbShiftTab);
    w->handleEvent(back);
    EXPECT_EQ(w->current(), a);
}

TEST_F(TuiTest, ExecViewReturnsTheCommandThatEndedIt) {
    std::vector<std::string> log;
    auto w = std::make_unique<Window>(Rect(5, 5, 30, 12), "Modal");
    w->insert(std::make_unique<Recorder>(Rect(1, 1, 5, 2), "r", log));
    // The script plays in order: the recorder logs this key without taking it, and the command
    // that ends the modal run is posted after that.
    term.key(0x1E61);
    term.action([this] { app.putEvent(Event::command(900)); });
    // execView gets a plain pointer. The test keeps ownership, so the window can still be examined
    // after the call.
    EXPECT_EQ(app.desktop()->execView(w.get()), 900);
    EXPECT_EQ(log, (std::vector<std::string>{"r:7777"}));
    EXPECT_EQ(w->owner(), nullptr);  // taken out again
}

TEST_F(TuiTest, MessageBroadcastsToAGroupAndReportsWhoTookIt) {
    std::vector<std::string> log;
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 40, 10), "W"));
    w->number = 3;
    // The info pointer carries the window number itself, not an address. Window 3 takes the
    // broadcast and is returned; for 4 there is no taker and the result is null.
    EXPECT_EQ(message(app.desktop(), evBroadcast, cmdSelectWindowNum,
                      reinterpret_cast<void*>(std::intptr_t{3})),
              w);
    EXPECT_EQ(message(app.desktop(), evBroadcast, cmdSelectWindowNum,
                      reinterpret_cast<void*>(std::intptr_t{4})),
              nullptr);
}

TEST_F(TuiTest, WindowsMoveByMouseAndCloseByTheirIcon) {
    auto* w = app.insertWindow(std::make_unique<Window>(Rect(10, 5, 40, 12), "Drag"));
    // The title line sits on screen row 6 (desktop row 5).
    term.mouse(MouseAction::press, 20, 6);
    term.mouse(MouseAction::move, 25, 8);
    term.mouse(MouseAction::release, 25, 8);
    term.action([&] {
        // The pointer moved by (5, 2), from (20, 6) to (25, 8), so the origin goes from (10, 5) to
        // (15, 7). On screen that is one row lower, at row 8.
        EXPECT_EQ(w->origin(), (Point{15, 7}));
        app.flushScreen();
        EXPECT_EQ(term.cells().at(15, 8).ch, 0xC9);
        EXPECT_EQ(term.cells().at(10, 6).ch, 0xB0);  // the old place shows the desktop again
    });
    // Column 18 is the window's new left edge, 15, plus 3.
    term.click(18, 8);  // the close icon at columns 2 to 4
    runUntilQuit();
    EXPECT_EQ(app.desktop()->children().size(), 1u);  // only the background is left
}

TEST_F(TuiTest, ResizingKeepsWindowsWithoutGrowModeInPlace) {
    auto* fixed = app.insertWindow(std::make_unique<Window>(Rect(0, 0, 80, 23), "Layout"));
    fixed->growMode = 0;
    term.resize(100, 30);
    term.action([&] {
        EXPECT_EQ(app.size(), (Point{100, 30}));
        // The menu bar and the status line take one row each, which leaves 28 of the 30 rows for
        // the desktop.
        EXPECT_EQ(app.desktop()->size(), (Point{100, 28}));
        EXPECT_EQ(fixed->getBounds(), Rect(0, 0, 80, 23));
        EXPECT_EQ(app.statusLine()->origin().y, 29);
        app.flushScreen();
        // The last column of the lowest desktop row: the background must have grown into the new
        // area.
        EXPECT_EQ(term.cells().at(99, 28).ch, 0xB0);
    });
    runUntilQuit();
}

}  // namespace
}  // namespace talvo::tui::test
