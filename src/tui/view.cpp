/*
 * Implements the base node of a tree of screen views, each drawing into its own cell buffer in
 * local coordinates. A change travels up the owner chain as a rectangle, shifted and clipped at
 * each level, until the root takes it; beginUpdate and endUpdate also act on the root and bracket
 * changes that belong together. Colours are resolved upwards through the palettes of the owners,
 * and events are fetched through the owner too. Commands go to the application at the root, or to
 * the current one when the root is none. Many methods do less, or nothing, without an owner.
 */
#include "tui/view.h"

#include "tui/application.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

View::View(const Rect& bounds) {
    setBounds(bounds);
}

View::~View() {
    // release() gives up the ownership that remove() hands back: this object is already being
    // destroyed and must not be deleted a second time.
    if (owner_) owner_->remove(this).release();
}

// Only stores the bounds, without drawing. A negative width or height becomes 0. A pure move
// leaves the buffer and its contents alone; a new size resizes it, so callers have to draw again,
// as changeBounds does.
void View::setBounds(const Rect& bounds) {
    origin_ = bounds.a;
    const Point s{std::max(0, bounds.width()), std::max(0, bounds.height())};
    if (s != size_ || buf_.width() != s.x) {
        size_ = s;
        buf_.resize(s.x, s.y, Cell{' ', 0x07});
    }
}

Rect View::boundsWithShadow() const {
    Rect r = getBounds();
    if (state & sfShadow) r.b = r.b + kShadowSize;
    return r;
}

void View::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    drawView();
}

void View::sizeLimits(Point& min, Point& max) const {
    min = {0, 0};
    max = owner_ ? owner_->size() : Point{0x7FFF, 0x7FFF};
}

// Limits the size but not the position: with an owner 80 wide and the default limits, a request
// for 100 columns at x = 5 ends at x = 85. An overriding sizeLimits must keep min no greater than
// max, as std::clamp requires.
void View::locate(Rect bounds) {
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, max.x);
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, max.y);
    // Taken before the change, because the area the view leaves must be repainted as well as the
    // one it moves to, shadows included.
    const Rect before = boundsWithShadow();
    if (bounds == getBounds()) return;
    beginUpdate();
    changeBounds(bounds);
    if (owner_) owner_->invalidate(before.unite(boundsWithShadow()));
    endUpdate();
}

void View::moveTo(int x, int y) {
    locate(Rect(x, y, x + size_.x, y + size_.y));
}

// Here x and y are the new width and height; the origin stays.
void View::growTo(int x, int y) {
    locate(Rect(origin_.x, origin_.y, origin_.x + x, origin_.y + y));
}

// Works out the bounds after the owner's size changed by delta. The owner must already have its
// new size, since the old one is computed as total - d. Nothing is applied to the view.
void View::calcBounds(Rect& bounds, Point delta) const {
    bounds = getBounds();
    const Point s = owner_ ? owner_->size() : Point{};
    auto grow = [&](int& i, int d, int total) {
        if (growMode & gfGrowRel) {
            // Scales the edge in proportion, rounding to the nearest cell: when the owner grows
            // from 80 to 100, an edge at 40 becomes (40 * 100 + 40) / 80 = 50. An old size of 0
            // would divide by zero, so the edge is then left as it is.
            if (total != d) i = (i * total + ((total - d) >> 1)) / (total - d);
        } else {
            i += d;
        }
    };
    if (growMode & gfGrowLoX) grow(bounds.a.x, delta.x, s.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, delta.x, s.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, delta.y, s.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, delta.y, s.y);
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, max.x);
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, max.y);
}

// Adds up the origins from this view to the root, the root's own included; makeLocal subtracts the
// same ones.
Point View::makeGlobal(Point p) const {
    for (const View* v = this; v; v = v->owner_)
        p = p + v->origin_;
    return p;
}

Point View::makeLocal(Point p) const {
    for (const View* v = this; v; v = v->owner_)
        p = p - v->origin_;
    return p;
}

bool View::containsMouse(const Event& e) const {
    return getExtent().contains(makeLocal(e.mouse.where));
}

void View::setState(std::uint16_t flag, bool enable) {
    const std::uint16_t before = state;
    if (enable)
        state |= flag;
    else
        state &= static_cast<std::uint16_t>(~flag);
    // Without an owner, or when no bit changed, the flags are stored and nobody is told.
    if (!owner_ || before == state) return;
    if (flag & (sfVisible | sfShadow)) {
        // Shown or hidden: the owner shows what is under (or over) it now.
        owner_->invalidate(Rect(origin_, origin_ + size_ + kShadowSize));
        // The owner chooses again when its current view gets hidden, or when a selectable view
        // appears while it has none.
        if ((flag & sfVisible) && (options & ofSelectable) &&
            (!enable ? owner_->current() == this : !owner_->current()))
            owner_->resetCurrent();
    }
    // An empty rectangle: no cell has changed, but the notice still climbs to the root.
    if (flag & (sfCursorVis | sfCursorIns)) invalidate(Rect());
    if (flag & sfFocused) {
        invalidate(Rect());
        // Sent after the flag is set, so receivers see the new state; the view itself goes along
        // as info.
        message(owner_, evBroadcast, enable ? cmdReceivedFocus : cmdReleasedFocus, this);
    }
}

void View::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void View::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

// With ofTopSelect the view is also raised in front of its siblings; otherwise it becomes current
// where it stands.
void View::select() {
    if (!(options & ofSelectable) || !owner_) return;
    if (options & ofTopSelect)
        makeFirst();
    else
        owner_->setCurrent(this, SelectMode::normal);
}

void View::makeFirst() {
    if (!owner_) return;
    owner_->bringToFront(this);
    if (options & ofSelectable) owner_->setCurrent(this, SelectMode::normal);
}

// True when at least one cell of the view, or of a view inside it, is on top at its place. It may
// look up every cell of the view, so a fully covered large view costs the most.
bool View::exposed() const {
    if (!(state & sfVisible) || size_.x <= 0 || size_.y <= 0) return false;
    const View* top = this;
    while (top->owner_) {
        if (!(top->owner_->state & sfVisible)) return false;
        top = top->owner_;
    }
    const auto* g = dynamic_cast<const Group*>(top);
    if (!g) return true;
    const Point o = makeGlobal({0, 0});
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x) {
            const View* v = g->viewAt(o.x + x, o.y + y);
            // Climbing from the topmost view makes a cell covered by this view's own descendants
            // count as exposed.
            for (; v; v = v->owner_)
                if (v == this) return true;
        }
    return false;
}

void View::setCursor(int x, int y) {
    cursor = {x, y};
    if (state & sfFocused) invalidate(Rect());
}

View* View::root() {
    View* v = this;
    while (v->owner_)
        v = v->owner_;
    return v;
}

// A hidden view anywhere on the way up ends the notice. In an owner of 20 by 10, the rectangle (0,
// 0, 15, 1) of a view at (10, 5) becomes (10, 5, 25, 6) and is clipped to (10, 5, 20, 6).
void View::invalidate(const Rect& local) {
    if (!(state & sfVisible)) return;
    if (owner_) {
        owner_->invalidate(local.moved(origin_.x, origin_.y).intersect(owner_->getExtent()));
    } else {
        rootInvalidate(local);
    }
}

// Each call needs its endUpdate. The root is looked up anew both times, so the view must not
// change to another tree in between.
void View::beginUpdate() {
    root()->rootBeginUpdate();
}
void View::endUpdate() {
    root()->rootEndUpdate();
}

void View::draw() {
    const Attr a = mapColor(1);
    buf_.fill(Cell{' ', a});
}

void View::drawView() {
    if (!(state & sfVisible)) return;
    beginUpdate();
    draw();
    invalidate(getExtent());
    endUpdate();
}

// Palette indexes count from 1. Each palette on the way up turns the index into one for the next
// owner, and the last one yields the attribute: if the view maps 1 to 6 and its owner maps 6 to
// 0x1F, the result is 0x1F. An empty palette passes the index on; a 0 or an index past the end
// gives kErrorAttr.
Attr View::mapColor(std::uint8_t index) const {
    if (index == 0) return kErrorAttr;
    std::uint8_t color = index;
    for (const View* v = this; v; v = v->owner_) {
        const Palette p = v->getPalette();
        if (p.empty()) continue;
        if (color == 0 || color > p.size()) return kErrorAttr;
        color = p[color - 1];
        if (color == 0) return kErrorAttr;
    }
    return color;
}

// Resolves two indexes at once, one per byte. A high byte of 0 means no second colour and stays 0,
// while a low byte of 0 gives kErrorAttr.
std::uint16_t View::getColor(std::uint16_t indexes) const {
    std::uint16_t r = mapColor(static_cast<std::uint8_t>(indexes & 0xFF));
    if (indexes >> 8)
        r = static_cast<std::uint16_t>(r |
                                       (mapColor(static_cast<std::uint8_t>(indexes >> 8)) << 8));
    return r;
}

void View::writeCell(int x, int y, Cell c) {
    if (!buf_.inside(x, y)) return;
    buf_.at(x, y) = c;
    invalidate(Rect(x, y, x + 1, y + 1));
}

void View::writeCharAttr(int x, int y, std::uint8_t ch, Attr attr, int count) {
    if (y < 0 || y >= size_.y || count <= 0) return;
    // Clips to the row: x = -2 with count 5 fills columns 0 to 2.
    const int x0 = std::max(0, x), x1 = std::min(size_.x, x + count);
    for (int i = x0; i < x1; ++i)
        buf_.at(i, y) = Cell{ch, attr};
    if (x0 < x1) invalidate(Rect(x0, y, x1, y + 1));
}

void View::writeStrAttr(int x, int y, std::string_view text, Attr attr) {
    if (y < 0 || y >= size_.y) return;
    const int n = static_cast<int>(text.size());
    const int x0 = std::max(0, x), x1 = std::min(size_.x, x + n);
    for (int i = x0; i < x1; ++i)
        buf_.at(i, y) =
            Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i - x)]), attr};
    if (x0 < x1) invalidate(Rect(x0, y, x1, y + 1));
}

void View::writeChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count) {
    writeCharAttr(x, y, ch, mapColor(color), count);
}

void View::writeStr(int x, int y, std::string_view text, std::uint8_t color) {
    writeStrAttr(x, y, text, mapColor(color));
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& line) {
    // Keeps the copy from reading past the end of the line buffer. The same line is repeated in
    // each of the h rows.
    w = std::min(w, line.width());
    const Rect r = Rect(x, y, x + w, y + h).intersect(getExtent());
    if (r.empty()) return;
    for (int row = r.a.y; row < r.b.y; ++row)
        for (int col = r.a.x; col < r.b.x; ++col)
            buf_.at(col, row) = line.data()[col - x];
    invalidate(r);
}

void View::handleEvent(Event& event) {
    if (event.what == evMouseDown) {
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            select();
            // The click that selects a view is used up by that, unless ofFirstClick lets it act on
            // the view as well.
            if (!(options & ofFirstClick)) clearEvent(event);
        }
    }
}

// Leaves the handling view in info, which is how message() can tell its caller who took the event.
void View::clearEvent(Event& event) {
    event.what = evNothing;
    event.message.info = this;
}

void View::getEvent(Event& event) {
    if (owner_)
        owner_->getEvent(event);
    else
        event.what = evNothing;
}

void View::putEvent(const Event& event) {
    if (owner_) owner_->putEvent(event);
}

// For following a drag: waits for an event in the mask and returns false once the button is
// released, even if the mask asks for evMouseUp. The owner chain must lead to a source of events,
// or the loop has nothing to end it.
bool View::mouseEvent(Event& event, std::uint16_t mask) {
    do {
        getEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

std::uint16_t View::execute() {
    return cmdCancel;
}

View* View::topView() {
    View* p = this;
    while (p && !(p->state & sfModal))
        p = p->owner_;
    return p;
}

// Hands the command to the nearest modal view above. When this view is the modal one, or none is
// modal, nothing happens here.
void View::endModal(std::uint16_t command) {
    if (View* t = topView(); t && t != this) t->endModal(command);
}

bool View::valid(std::uint16_t) {
    return true;
}

std::uint16_t View::getHelpCtx() const {
    if (state & sfDragging) return hcDragging;
    return helpCtx;
}

void View::getData(DataRecord&, std::size_t&) const {}
void View::setData(const DataRecord&, std::size_t&) {}

View* View::nextView() const {
    if (!owner_) return nullptr;
    const auto& c = owner_->children();
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list. The last
    // child has no next view.
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        if (c[i] == this) return c[i + 1];
    return nullptr;
}

View* View::prevView() const {
    if (!owner_) return nullptr;
    const auto& c = owner_->children();
    for (std::size_t i = 1; i < c.size(); ++i)
        if (c[i] == this) return c[i - 1];
    return nullptr;
}

Application* View::application() const {
    const View* v = this;
    while (v->owner_)
        v = v->owner_;
    // The cast is needed because the walk starts from a const this. The result can be null, and
    // the command methods below check for that.
    if (auto* app = dynamic_cast<const Application*>(v)) return const_cast<Application*>(app);
    return Application::current();
}

bool View::commandEnabled(std::uint16_t command) const {
    const Application* app = application();
    // With no application every command counts as enabled, in line with getCommands, which then
    // returns the full set.
    return !app || app->commandEnabled(command);
}

void View::enableCommand(std::uint16_t command) {
    if (Application* app = application()) app->enableCommands(CommandSet{command});
}

void View::disableCommand(std::uint16_t command) {
    if (Application* app = application()) app->disableCommands(CommandSet{command});
}

void View::enableCommands(const CommandSet& commands) {
    if (Application* app = application()) app->enableCommands(commands);
}

void View::disableCommands(const CommandSet& commands) {
    if (Application* app = application()) app->disableCommands(commands);
}

CommandSet View::getCommands() const {
    const Application* app = application();
    return app ? app->enabledCommands() : CommandSet::all();
}

void View::setCommands(const CommandSet& commands) {
    if (Application* app = application()) app->setCommands(commands);
}

// Delivers an event directly and waits for the handling. Returns the view that cleared the event
// through clearEvent, or null when nobody took it or there is no receiver.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info) {
    if (!receiver) return nullptr;
    Event e;
    e.what = what;
    e.message = {command, info};
    receiver->handleEvent(e);
    return e.what == evNothing ? e.message.info : nullptr;
}

}  // namespace talvo::tui
