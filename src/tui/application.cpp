/*
 * Turns the terminal's queued input into events and the views' damage into frames. A fetch hands
 * out posted events first, then queued input, and only with both empty does it run the idle hook,
 * broadcast a changed command set, flush and poll. Drawing does no output: it widens dirty_ and
 * sets present_, and flushScreen later copies those cells into screen_ and presents them.
 * updateDepth_ holds frames back while it is above zero, so each raise needs its matching drop.
 */
#include "tui/application.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo::tui {

namespace {
// A press at 1000 ms makes its first auto event due at 1400; if that one is taken on time, the
// next is due at 1500.
constexpr std::uint32_t kAutoDelayMs = 400;
constexpr std::uint32_t kAutoRepeatMs = 100;
constexpr std::uint32_t kDoubleClickMs = 300;
}  // namespace

Application* Application::current_ = nullptr;

Application* Application::current() {
    return current_;
}

Application::Application(Terminal& terminal, AppPalette aPalette)
    : Group(Rect(0, 0, 80, 25)), palette(aPalette), terminal_(terminal) {
    // Applications can nest: each remembers the one before it, and the destructor puts that one
    // back.
    previous_ = current_;
    current_ = this;
    commands_ = CommandSet::all();
    // Set straight into commands_, so commandsChanged_ stays false and these starting values cause
    // no broadcast.
    commands_.disable(CommandSet{cmdZoom, cmdClose, cmdResize, cmdNext, cmdPrev});
    state |= sfSelected | sfFocused | sfActive | sfModal;
    const Point s = screenSize();
    screen_.resize(s.x, s.y);
    View::changeBounds(Rect(0, 0, s.x, s.y));
    // The hook captures this, so the destructor has to clear it under the same key.
    terminal_.setWaitHook(this, [this] { flushScreen(); });
}

Application::~Application() {
    emptyTrash();
    // The windows go first, while the menu bar and status line they may touch still exist.
    ++updateDepth_;
    state &= static_cast<std::uint16_t>(~sfFocused);  // no focus broadcasts while going down
    if (desktop_) remove(desktop_).reset();
    desktop_ = nullptr;
    emptyTrash();
    terminal_.clearWaitHook(this);
    if (current_ == this) current_ = previous_;
}

void Application::enableCommands(const CommandSet& commands) {
    CommandSet after = commands_;
    after.enable(commands);
    setCommands(after);
}

void Application::disableCommands(const CommandSet& commands) {
    CommandSet after = commands_;
    after.disable(commands);
    setCommands(after);
}

// Only marks the change, so several changes before the next idle moment reach the views as one
// broadcast. Setting an equal set marks nothing.
void Application::setCommands(const CommandSet& commands) {
    if (commands_ == commands) return;
    commands_ = commands;
    commandsChanged_ = true;
}

// Each side is raised to its minimum separately: a 100 x 20 terminal gives a 100 x 25 screen.
Point Application::screenSize() {
    const Point t = terminal_.size();
    return {std::max(t.x, 80), std::max(t.y, 25)};
}

void Application::init() {
    if (initialised_) return;
    initialised_ = true;
    ++updateDepth_;
    const Rect r = getExtent();
    // The right and bottom edges are exclusive. On 80 x 25 the menu bar gets row 0, the desktop
    // rows 1 to 23 and the status line row 24. A builder may return nullptr; the member then stays
    // null, which is why its users test it.
    if (auto d = initDesktop(Rect(0, 1, r.b.x, r.b.y - 1))) desktop_ = insert(std::move(d));
    if (auto s = initStatusLine(Rect(0, r.b.y - 1, r.b.x, r.b.y)))
        statusLine_ = insert(std::move(s));
    if (auto m = initMenuBar(Rect(0, 0, r.b.x, 1))) menuBar_ = insert(std::move(m));
    --updateDepth_;
    rootInvalidate(getExtent());
}

std::unique_ptr<MenuBar> Application::initMenuBar(const Rect& bounds) {
    return std::make_unique<MenuBar>(bounds, Menu{});
}

std::unique_ptr<StatusLine> Application::initStatusLine(const Rect& bounds) {
    return std::make_unique<StatusLine>(bounds, std::vector<StatusDef>{});
}

std::unique_ptr<Desktop> Application::initDesktop(const Rect& bounds) {
    return std::make_unique<Desktop>(bounds);
}

void Application::run() {
    init();
    execute();
}

void Application::putEvent(const Event& event) {
    pending_.push_back(event);
}

// False means the report yields no event, and takeInput goes on to the next one. Mouse reports
// also update the state behind double clicks and auto-repeat, so each must pass through here once
// and in order.
bool Application::convert(const InputEvent& in, Event& out) {
    out = Event();
    if (in.kind == InputKind::key) {
        if (in.key.code == 0 || in.key.action == KeyAction::release) return false;
        out.what = evKeyDown;
        out.keyDown.keyCode = in.key.code;
        out.keyDown.shiftState = in.shiftFlags;
        out.keyDown.keypad = in.key.keypad;
        return true;
    }
    if (in.kind == InputKind::paste) {
        out = Event::pasted(in.text, in.pasteTooLong);
        return true;
    }
    if (in.kind != InputKind::mouse) return false;
    const std::uint64_t now = terminal_.clock().nowMs();
    out.mouse.where = {in.mouse.x, in.mouse.y};
    out.mouse.buttons = in.mouse.buttons;
    mousePos_ = out.mouse.where;
    switch (in.mouse.action) {
        case MouseAction::press:
            out.what = evMouseDown;
            // Compared before lastPress_ is overwritten. Presses on one cell at 1000 and 1250 ms
            // make the second a double click, and a third at 1500 is one too, being measured from
            // the second.
            out.mouse.doubleClick =
                now - lastPress_ <= kDoubleClickMs && lastPressPos_ == out.mouse.where;
            lastPress_ = now;
            lastPressPos_ = out.mouse.where;
            autoAt_ = now + kAutoDelayMs;
            break;
        case MouseAction::release:
            out.what = evMouseUp;
            // A release event carries the buttons that went up, not those still held: with 3 held
            // before and 1 now, it reports 2. This needs the old buttons_, so that is updated only
            // after the switch.
            out.mouse.buttons = buttons_ & ~in.mouse.buttons;
            break;
        case MouseAction::move:
            out.what = evMouseMove;
            break;
        default:
            return false;  // the wheel does nothing here
    }
    buttons_ = in.mouse.buttons;
    return true;
}

bool Application::keyInputQueued() const {
    const auto& q = terminal_.events();
    return std::any_of(q.begin(), q.end(),
                       [](const InputEvent& e) { return e.kind == InputKind::key; });
}

bool Application::takeInput(Event& event, Keys keys) {
    auto& q = terminal_.events();
    while (!q.empty()) {
        // Stops at the first key without removing it, so input behind the key cannot overtake it.
        if (keys == Keys::leftQueued && q.front().kind == InputKind::key) return false;
        const InputEvent in = q.front();
        q.pop_front();
        if (convert(in, event)) return true;
    }
    if (buttons_ && terminal_.clock().nowMs() >= autoAt_) {
        event = Event();
        event.what = evMouseAuto;
        event.mouse.where = mousePos_;
        event.mouse.buttons = buttons_;
        // Counted from now rather than from the missed due time, so a slow handler gets one late
        // repeat instead of a burst.
        autoAt_ = terminal_.clock().nowMs() + kAutoRepeatMs;
        return true;
    }
    return false;
}

bool Application::fetchInput(Event& event, std::uint32_t waitMs, Keys keys) {
    if (takeInput(event, keys)) return true;
    std::uint32_t wait = waitMs;
    if (buttons_) {
        // A held button repeats: wake for the next auto event.
        const std::uint64_t now = terminal_.clock().nowMs();
        // With 100 ms left until the repeat, a longer wait is cut to 100; an overdue repeat gives
        // 0, so the poll does not sleep.
        wait = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(wait, autoAt_ > now ? autoAt_ - now : 0));
    }
    terminal_.poll(wait);
    return takeInput(event, keys);
}

// Invalidates only when the size really changed. The raised depth keeps a frame from going out
// while the views and screen_ still disagree about the size.
void Application::checkSize() {
    const Point s = screenSize();
    if (s == size()) return;
    ++updateDepth_;
    changeBounds(Rect(0, 0, s.x, s.y));
    screen_.resize(s.x, s.y);
    --updateDepth_;
    rootInvalidate(getExtent());
}

void Application::getEvent(Event& event) {
    fetchEvent(event, eventWaitMs, Keys::taken);
}

void Application::fetchEvent(Event& event, std::uint32_t waitMs, Keys keys) {
    emptyTrash();
    checkSize();
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
    } else if (!takeInput(event, keys)) {
        if (keys == Keys::leftQueued && keyInputQueued()) {
            event = Event();  // the keyboard's reader takes it
        } else {
            // Nothing left to do: one frame, then sleep until input comes. A change of the
            // command set made by the idle hook itself is told to the views before the frame.
            idle();
            announceCommandChanges();
            flushScreen();
            if (!fetchInput(event, waitMs, keys)) event = Event();
        }
    }
    // Runs for posted and for fresh events alike, and before the caller sees them, so the status
    // line may change or clear the event that getEvent returns.
    if (statusLine_ && ((event.what & evKeyDown) ||
                        ((event.what & evMouseDown) && childAt(event.mouse.where) == statusLine_)))
        statusLine_->handleEvent(event);
}

void Application::handleEvent(Event& event) {
    if (event.what == evKeyDown) {
        const char c = altKeyChar(event.keyDown.keyCode);
        // Alt-3 sends the number 3 itself in the pointer argument. The key is cleared only when
        // the broadcast was answered; otherwise it goes on to the views as usual.
        if (c >= '1' && c <= '9' && desktop_ &&
            message(desktop_, evBroadcast, cmdSelectWindowNum,
                    reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'))))
            clearEvent(event);
    }
    Group::handleEvent(event);
    // Checked after the group has handled the event, so a view can consume the quit command first.
    if (event.what == evCommand && event.message.command == cmdQuit) {
        endModal(cmdQuit);
        clearEvent(event);
    }
}

void Application::idle() {
    if (statusLine_) statusLine_->update();
    announceCommandChanges();
}

void Application::announceCommandChanges() {
    if (!commandsChanged_) return;
    // Cleared before the broadcast: a view that changes the set while handling it marks a new
    // change, which would otherwise be lost.
    commandsChanged_ = false;
    message(this, evBroadcast, cmdCommandSetChanged, nullptr);
}

// Reads through fetchInput, past the posted events, the idle hook and the status line; posted
// events therefore stay queued. The loop ends when convert takes in a report with no buttons held.
void Application::waitMouseRelease() {
    while (buttons_) {
        Event e;
        fetchInput(e, kWaitForever);
    }
}

void Application::outOfMemory() {}

void Application::writeShellMsg() {}

View* Application::validView(View* view) {
    if (!view) {
        outOfMemory();
        return nullptr;
    }
    return view->valid(cmdValid) ? view : nullptr;
}

// Takes ownership in any case: a window that is refused is destroyed on return, so the caller must
// not keep a pointer to it.
Window* Application::insertWindow(std::unique_ptr<Window> window) {
    if (!validView(window.get()) || !desktop_) return nullptr;
    return desktop_->insert(std::move(window));
}

// Works before run, since init does nothing the second time. The dialog stays the caller's. One
// that fails validation returns cmdCancel with the record untouched, and without a desktop the
// application itself hosts it.
std::uint16_t Application::executeDialog(Group& dialog, DataRecord* record) {
    init();
    if (!validView(&dialog)) return cmdCancel;
    if (record) dialog.setData(*record);
    Group* host = desktop_ ? static_cast<Group*>(desktop_) : this;
    const std::uint16_t result = host->execView(&dialog);
    if (record && result != cmdCancel) *record = dialog.getData();
    return result;
}

void Application::suspend() {
    flushScreen();
    terminal_.suspend();
}

void Application::resume() {
    terminal_.resume();
    checkSize();
    // checkSize repaints only after a size change, so the full repaint is asked for here as well.
    rootInvalidate(getExtent());
}

void Application::shell(const std::function<void()>& runInterpreter) {
    suspend();
    writeShellMsg();
    if (runInterpreter) runInterpreter();
    resume();
}

// The damage is one rectangle: two changed cells in opposite corners make the next frame recompose
// everything between them. present_ is separate, so a frame is due even when the clipped rectangle
// is empty.
void Application::rootInvalidate(const Rect& r) {
    dirty_ = dirty_.unite(r.intersect(getExtent()));
    present_ = true;
}

// Sends nothing by itself; the frame goes out at the next flushScreen.
void Application::rootEndUpdate() {
    --updateDepth_;
}

// Follows the focused chain of current views down to its end. The cursor is left at its default
// state if that view does not show one, if it lies outside the view or the screen, or if another
// view covers that cell.
CursorState Application::screenCursor() const {
    CursorState c;
    const View* v = this;
    while (v->getState(sfFocused)) {
        const auto* g = dynamic_cast<const Group*>(v);
        if (!g || !g->current()) break;
        v = g->current();
    }
    if (v == this || !(v->state & sfCursorVis) || !(v->state & sfFocused)) return c;
    if (!v->getExtent().contains(v->cursor)) return c;
    const Point p = v->makeGlobal(v->cursor);
    if (!getExtent().contains(p) || viewAt(p.x, p.y) != v) return c;
    c.visible = true;
    c.x = p.x;
    c.y = p.y;
    c.block = (v->state & sfCursorIns) != 0;
    return c;
}

void Application::flushScreen() {
    if (updateDepth_ > 0) return;
    // Also between events (a programming run draws from inside the event handler): a terminal
    // resized meanwhile gets a screen of its size.
    checkSize();
    if (!present_) return;
    // Clipped again because damage noted before a resize may reach beyond a screen that has since
    // shrunk.
    const Rect r = dirty_.intersect(Rect(0, 0, screen_.width(), screen_.height()));
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x)
            screen_.at(x, y) = cellAt(x, y);
    // Reset before presenting, so damage noted during the call is kept for the next frame.
    dirty_ = Rect();
    present_ = false;
    terminal_.present(screen_, screenCursor());
}

}  // namespace talvo::tui
