/*
 * Runs the bar as a modal loop. handleEvent turns a click, an Alt key or the menu command into
 * run(), which stores how to start and reaches execute() through the owner's execView. The loop
 * feeds events to onKey and onMouse and opens boxes with openBox; an event that ended a box comes
 * back as the pending one and is handled by the bar first. The chosen command returns through
 * close() and is posted as a new event.
 */
#include "tui/menu_bar.h"

#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

bool isAltSpace(const KeyData& key) {
    return key.keyCode == kbSpace && (key.shiftState & kShiftAlt);
}

MenuBar::MenuBar(const Rect& bounds, Menu menu)
    : MenuView(bounds, nullptr, nullptr), own_(std::move(menu)) {
    // The base is built before own_, so it gets a null menu and the pointer is set here.
    menu_ = &own_;
    growMode = gfGrowHiX;
    options |= ofPreProcess;
    updateMarks(own_);
}

// Items start at column 1 and take their display length plus a blank on each side: two items of
// length 4 cover columns 1 to 6 and 7 to 12. draw() must step by the same widths, or clicks would
// hit the wrong item.
Rect MenuBar::getItemRect(int index) const {
    int x = 1;
    for (int i = 0; i < static_cast<int>(own_.items.size()); ++i) {
        const int w = displayLength(own_.items[static_cast<std::size_t>(i)].name) + 2;
        if (i == index) return Rect(x, 0, x + w, 1);
        x += w;
    }
    return Rect();
}

// Disabled items are returned too, so callers test for that. The pointer lies in own_.items, and
// callers subtract data() from it to get the index.
MenuItem* MenuBar::itemForAltKey(const KeyData& key) {
    if (isAltSpace(key)) return own_.findByHotLetter(kSystemMenuLetter);
    const char alt = altKeyChar(key.keyCode);
    return alt ? own_.findByHotLetter(alt) : nullptr;
}

void MenuBar::draw() {
    updateMarks(own_);  // greyed as the enabled-command set stands now
    const int w = size().x;
    DrawBuffer b(w);
    b.moveChar(0, ' ', static_cast<Attr>(getColor(0x0301) & 0xFF), w);
    int x = 1;
    for (int i = 0; i < static_cast<int>(own_.items.size()); ++i) {
        const MenuItem& it = own_.items[static_cast<std::size_t>(i)];
        const int l = displayLength(it.name);
        // An item whose text does not fit is left out whole, and so are those after it, as x still
        // moves on.
        if (x + l < w) {
            const std::uint16_t color = itemColor(i);
            b.moveChar(x, ' ', static_cast<Attr>(color & 0xFF), 1);
            b.moveCStr(x + 1, it.name, color);
            b.moveChar(x + l + 1, ' ', static_cast<Attr>(color & 0xFF), 1);
        }
        x += l + 2;
    }
    writeLine(0, 0, w, 1, b);
}

void MenuBar::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (containsMouse(event)) {
                const int idx = itemAt(makeLocal(event.mouse.where));
                // run() needs the click after the event is cleared, hence the copy.
                const Event e = event;
                clearEvent(event);
                // A click on the bar but on no item starts at the first one, whose submenu then
                // opens.
                const std::uint16_t c = run(idx < 0 ? 0 : idx, true, &e);
                if (c != 0 && commandEnabled(c)) putEvent(Event::command(c));
            }
            break;
        case evKeyDown: {
            MenuItem* it = itemForAltKey(event.keyDown);
            if (it && !it->disabled) {  // a greyed item takes no key: it goes on to the views
                clearEvent(event);
                const std::uint16_t c = run(static_cast<int>(it - own_.items.data()), true);
                if (c != 0 && commandEnabled(c)) putEvent(Event::command(c));
            } else if (const MenuItem* hk = hotKey(event.keyDown.keyCode)) {
                const std::uint16_t c = hk->command;
                clearEvent(event);
                putEvent(Event::command(c));
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmdMenu) {
                clearEvent(event);
                const std::uint16_t c = run(static_cast<int>(own_.defaultItem), false);
                if (c != 0 && commandEnabled(c)) putEvent(Event::command(c));
            }
            break;
        case evBroadcast:
            if (event.message.command == cmdCommandSetChanged && updateMarks(own_)) drawView();
            break;
        default:
            break;
    }
}

// execView takes only the view, so the start values travel to execute() in members. The mouse
// event is copied, and the caller's need not outlive the call.
std::uint16_t MenuBar::run(int item, bool open, const Event* mouse) {
    startItem_ = item;
    startOpen_ = open;
    startMouse_ = mouse != nullptr;
    if (mouse) startEvent_ = *mouse;
    return owner() ? owner()->execView(this) : execute();
}

std::uint16_t MenuBar::openBox(int index, Event& next) {
    const MenuItem* it = item(index);
    Rect r = getItemRect(index);
    const Point o = origin();
    Group* g = owner();
    // The box hangs from the row below the bar, one column left of the item. With the bar at 0,0
    // and an item at column 1, it starts at column 0, row 1. Without an owner, 80 x 25 is the
    // limit.
    Rect within(o.x + r.a.x - 1, o.y + r.b.y, g ? g->size().x : 80, g ? g->size().y : 25);
    MenuBox box(within, *it->submenu, this);
    const std::uint16_t c = g ? g->execView(&box) : box.execute();
    // The box dies with this call, so its event is copied out. After a click outside or a bar hot
    // key it goes back unchanged, for the bar to handle.
    next = box.exitEvent();
    switch (box.exitReason()) {
        case MenuExit::chosen:
            return c;
        case MenuExit::left:
            // Left and Right return as key presses, so onKey moves to the neighbouring item;
            // run.open stays set, and that item's submenu opens next.
            next.what = evKeyDown, next.keyDown.keyCode = kbLeft;
            break;
        case MenuExit::right:
            next.what = evKeyDown, next.keyDown.keyCode = kbRight;
            break;
        case MenuExit::cancelled:
            // No event at all is how execute() recognises Esc.
            next.what = evNothing;
            break;
        default:
            break;
    }
    return 0;
}

std::uint16_t MenuBar::close(std::uint16_t command) {
    setCurrentItem(-1);
    return command;
}

std::optional<std::uint16_t> MenuBar::choose(const MenuItem* chosen, Run& run) {
    if (!chosen || chosen->disabled) return std::nullopt;
    if (!chosen->submenu) return chosen->command;
    // Only the wish is noted here; the box opens on the next pass of the loop in execute().
    run.open = true;
    return std::nullopt;
}

std::optional<std::uint16_t> MenuBar::onKey(const KeyData& key, Run& run) {
    const std::uint16_t k = key.keyCode;
    if (k == kbEsc) return std::uint16_t{0};
    if (k == kbLeft || k == kbRight) {
        setCurrentItem(nextItem(current_, k == kbRight ? 1 : -1));
        return std::nullopt;
    }
    if (k == kbEnter || k == kbDown || k == kbPadEnter) return choose(item(current_), run);
    // Alt and a hot letter, or the hot letter alone while the bar is open.
    MenuItem* it = itemForAltKey(key);
    // The plain letter is tried only when the key is no Alt letter, so an Alt letter without an
    // item is not taken a second time as typed text.
    if (!it && !altKeyChar(k) && key.charCode())
        it = own_.findByHotLetter(static_cast<char>(key.charCode()));
    if (it) {
        setCurrentItem(static_cast<int>(it - own_.items.data()));
        return choose(it, run);
    }
    if (const MenuItem* hk = hotKey(k)) return hk->command;
    return std::nullopt;
}

std::optional<std::uint16_t> MenuBar::onMouse(const Event& e, Run& run) {
    const bool onBar = containsMouse(e);
    const int idx = onBar ? itemAt(makeLocal(e.mouse.where)) : -1;
    if (e.what == evMouseDown || (e.what == evMouseMove && e.mouse.buttons)) {
        if (!onBar) {
            // A click beside the bar closes it; dragging beside it does nothing.
            if (e.what == evMouseDown) return std::uint16_t{0};
            return std::nullopt;
        }
        run.tracking = true;
        if (idx >= 0) {
            setCurrentItem(idx);
            // Dragging onto a command item clears the flag, so no box opens while that item is
            // current.
            run.open = item(idx)->submenu != nullptr;
        }
    } else if (e.what == evMouseUp && run.tracking) {
        // Releasing the button on the item it went down on chooses the item.
        run.tracking = false;
        // current_ has followed the mouse while it was dragged along the bar, so this compares
        // with the item highlighted last. A disabled command item gives 0, which closes the bar.
        if (onBar && idx >= 0 && idx == current_) {
            const MenuItem* it = item(idx);
            if (!it->submenu) return it->disabled ? 0 : it->command;
            run.open = true;
        }
    }
    return std::nullopt;
}

std::uint16_t MenuBar::execute() {
    updateMarks(own_);
    // Cleared first so that setCurrentItem sees a change and redraws even for the same item as
    // before. A start index out of range falls back to the first item that is no separator.
    current_ = -1;
    setCurrentItem(item(startItem_) ? startItem_ : nextItem(-1, 1));
    Run run;
    run.open = startOpen_;
    // A mouse start is left out: there the command is chosen when the button is released.
    if (run.open && !startMouse_) {
        // Alt and the hot letter of a command item chooses it at once.
        const MenuItem* it = item(current_);
        if (it && !it->submenu) return close(it->disabled ? 0 : it->command);
    }
    if (startMouse_) run.pending = startEvent_;
    run.tracking = startMouse_;  // the button that opened the bar is still held
    for (;;) {
        const MenuItem* cur = item(current_);
        // A pending event goes first, since it may move to another item or close the bar. For a
        // click that opened the bar, onMouse thus settles the item before a box appears.
        if (run.open && cur && cur->submenu && !cur->disabled && run.pending.what == evNothing) {
            Event next;
            const std::uint16_t c = openBox(current_, next);
            if (c != 0) return close(c);
            if (next.what == evNothing) {
                run.open = false;  // Esc in the box: the bar stays, without a box
                run.tracking = false;
                continue;
            }
            run.pending = next;
        }
        Event e;
        if (run.pending.what != evNothing) {
            e = run.pending;
            run.pending.what = evNothing;
        } else {
            getEvent(e);
        }
        std::optional<std::uint16_t> chosen;
        if (e.what == evKeyDown) {
            chosen = onKey(e.keyDown, run);
        } else if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            chosen = onMouse(e, run);
        }
        // An empty value keeps the loop going, while a value of 0 ends it with nothing chosen.
        if (chosen) return close(*chosen);
    }
}

}  // namespace talvo::tui
