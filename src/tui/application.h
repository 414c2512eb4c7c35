// The application: menu bar on the top line, desktop, status line on the bottom line, the
// program's one event loop, the enabled-command set and the screen. It fetches events from the
// terminal (keys go to the status line first), keeps the posted events, and when nothing is left
// to do runs the idle hook, puts what was drawn on the screen as one frame and sleeps until
// input comes. Drawing only marks the screen's damaged part; the frame is composed from the
// views' cells and the terminal sends what changed. Programs derive from it and override the
// builders and hooks.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "tui/desktop.h"
#include "tui/group.h"
#include "tui/history_lists.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"
#include "tui/terminal.h"
#include "tui/window.h"

namespace talvo::tui {

class Application : public Group {
  public:
    explicit Application(Terminal& terminal, AppPalette palette = AppPalette::color);
    ~Application() override;

    // The application that runs now (the latest made of those that exist), nullptr when none:
    // the standard dialogs and message boxes run on it, and views not on a screen yet use its
    // command set.
    static Application* current();

    // Builds the menu bar, desktop and status line through the builders (once).
    void init();
    virtual std::unique_ptr<MenuBar> initMenuBar(const Rect& bounds);
    virtual std::unique_ptr<StatusLine> initStatusLine(const Rect& bounds);
    virtual std::unique_ptr<Desktop> initDesktop(const Rect& bounds);

    MenuBar* menuBar() const { return menuBar_; }
    StatusLine* statusLine() const { return statusLine_; }
    Desktop* desktop() const { return desktop_; }
    Terminal& terminal() { return terminal_; }
    // The input lines' history lists of this run.
    HistoryLists& histories() { return histories_; }

    // The enabled-command set. Views reach it through their application (View::commandEnabled
    // and the rest); the idle hook tells the views when it changed (cmdCommandSetChanged).
    bool commandEnabled(std::uint16_t command) const { return commands_.has(command); }
    const CommandSet& enabledCommands() const { return commands_; }
    void enableCommands(const CommandSet& commands);
    void disableCommands(const CommandSet& commands);
    void setCommands(const CommandSet& commands);

    // Runs the event loop until the quit command.
    void run();
    void getEvent(Event& event) override;
    void putEvent(const Event& event) override;
    void handleEvent(Event& event) override;
    // Called once each time the event fetch runs out of events, before the screen is put out
    // and the program sleeps; updates the status line and tells the views when the
    // enabled-command set changed.
    virtual void idle();
    // Called when a view could not be made (validView and insertWindow get nothing).
    virtual void outOfMemory();
    // Written to the console while the command interpreter runs.
    virtual void writeShellMsg();

    Palette getPalette() const override { return appPalette(palette); }
    AppPalette palette;

    // A view that exists and is valid, or nullptr (reporting out of memory for a missing one).
    View* validView(View* view);
    // Validates a window and puts it on the desktop; nullptr when it could not be.
    Window* insertWindow(std::unique_ptr<Window> window);
    // Runs a dialog modally on the desktop. The record (when given) fills the controls first
    // and receives their values again unless the dialog ended with Cancel.
    std::uint16_t executeDialog(Group& dialog, DataRecord* record = nullptr);

    // Hands the terminal to a command interpreter and takes it back, redrawing everything.
    void suspend();
    void resume();
    void shell(const std::function<void()>& runInterpreter);

    // The mouse buttons held now (kMouse* bits); a terminal always has a mouse.
    std::uint8_t mouseButtons() const { return buttons_; }
    bool mousePresent() const { return true; }
    // Waits until the mouse buttons are let go (events on the way are dropped).
    void waitMouseRelease();
    // The first BIOS shift-flag byte as the terminal input stands.
    std::uint8_t shiftState() { return terminal_.shiftFlags(); }

    // Puts what was drawn since the last frame on the screen now, as one frame (nothing when
    // nothing changed), after taking in a new terminal size. Every wait for input does this
    // first: the event loop and the modal loops (dialogs, message boxes, menus) that fetch
    // through it, and any key read on the terminal (its wait hook). Call it where drawing must
    // show while a handler keeps running without waiting for input: progress texts of a
    // programming run, a picture redrawn during a timed wait. It does nothing while views are
    // being drawn (between beginUpdate and endUpdate): a frame never shows half a drawing.
    void flushScreen();
    // How long the event fetch sleeps for input when nothing is left to do: by default until
    // input comes (no wake-ups while nothing happens). A held mouse button's auto-repeat and the
    // terminal's escape time-out wake the sleep in any case.
    std::uint32_t eventWaitMs = kWaitForever;
    // The screen as composed (for tests and benchmarks).
    const CellBuffer& screen() const { return screen_; }
    CursorState screenCursor() const;

  protected:
    // Who reads the keyboard's input from the terminal.
    enum class Keys : std::uint8_t {
        taken,       // the framework: keys become key-down events
        leftQueued,  // another reader (the key capture): only mouse input is taken
    };
    // The framework's fetch: a posted event, else the terminal's next input, else (nothing left
    // to do) the idle hook, one frame and a sleep of up to `waitMs` for input. With key input
    // left queued the input is taken in order up to the first key report, and while one waits
    // the fetch ends at once with no event, for the other reader to take it.
    void fetchEvent(Event& event, std::uint32_t waitMs, Keys keys);

    void rootInvalidate(const Rect& r) override;
    void rootBeginUpdate() override { ++updateDepth_; }
    void rootEndUpdate() override;

  private:
    HistoryLists histories_;
    // The next queued input as an event (or a due mouse auto-repeat); false when none.
    bool takeInput(Event& event, Keys keys = Keys::taken);
    // Waits up to `waitMs` for input (less when a mouse auto-repeat is due first).
    bool fetchInput(Event& event, std::uint32_t waitMs, Keys keys = Keys::taken);
    bool keyInputQueued() const;
    bool convert(const InputEvent& in, Event& out);
    void announceCommandChanges();
    void checkSize();
    Point screenSize();

    Terminal& terminal_;
    bool initialised_ = false;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    Desktop* desktop_ = nullptr;
    std::deque<Event> pending_;
    CellBuffer screen_;
    Rect dirty_;
    bool present_ = false;
    int updateDepth_ = 0;
    std::uint8_t buttons_ = 0;
    Point mousePos_;
    std::uint64_t lastPress_ = 0;
    Point lastPressPos_{-1, -1};
    std::uint64_t autoAt_ = 0;
    CommandSet commands_;
    bool commandsChanged_ = false;
    Application* previous_ = nullptr;
    static Application* current_;
};

}  // namespace talvo::tui
