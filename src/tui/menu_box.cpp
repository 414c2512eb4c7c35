/*
 * Sizes, draws and runs a pop-up box. execute() reads events until a handler sets exit_; the
 * command returned counts only together with that reason. A submenu is a nested box run from
 * choose(), and its result or the event that ended it is handed up box by box until the bar gets
 * it.
 */
#include "tui/menu_box.h"

#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "tui/group.h"
#include "tui/menu_bar.h"

namespace talvo::tui {

// The width is at least 10, and a separator adds only a row. One item with a name 4 wide and a
// shortcut text 2 wide needs 4 + 6 + 2 + 2 = 14 columns and 3 rows.
Rect MenuBox::boundsFor(const Rect& within, const Menu& menu) {
    int w = 10, h = 2;
    for (const MenuItem& i : menu.items) {
        if (!i.isSeparator()) {
            int itemWidth = displayLength(i.name) + 6;
            if (i.submenu)
                itemWidth += 3;
            else if (!i.param.empty())
                itemWidth += displayLength(i.param) + 2;
            w = std::max(w, itemWidth);
        }
        ++h;
    }
    Rect r = within;
    if (r.a.x + w < r.b.x)
        r.b.x = r.a.x + w;
    else
        r.a.x = r.b.x - w;
    if (r.a.y + h < r.b.y)
        r.b.y = r.a.y + h;
    else
        r.a.y = r.b.y - h;
    return r;
}

MenuBox::MenuBox(const Rect& within, Menu& menu, MenuView* parent)
    : MenuView(boundsFor(within, menu), &menu, parent) {
    state |= sfShadow;
    options |= ofPreProcess;
}

MenuBox::MenuBox(ExactBounds, const Rect& bounds, Menu& menu, MenuView* parent)
    : MenuView(bounds, &menu, parent) {
    state |= sfShadow;
    options |= ofPreProcess;
}

// Every item, separators included, has one row below the top line, so item i is at row i + 1.
// draw() counts its rows alike.
Rect MenuBox::getItemRect(int index) const {
    return Rect(2, 1 + index, size().x - 2, 2 + index);
}

void MenuBox::drawFrame() {
    const Attr normal = static_cast<Attr>(getColor(0x0301) & 0xFF);
    const int w = size().x, h = size().y;
    // Draws one row from its left, middle and right characters; the outermost column on each side
    // stays blank.
    auto line = [&](int y, std::uint8_t l, std::uint8_t m, std::uint8_t r) {
        DrawBuffer b(w);
        b.moveChar(0, ' ', normal, w);
        b.putChar(1, l);
        b.moveChar(2, m, normal, w - 4);
        b.putChar(w - 2, r);
        writeLine(0, y, w, 1, b);
    };
    line(0, 0xDA, 0xC4, 0xBF);
    for (int y = 1; y < h - 1; ++y)
        line(y, 0xB3, ' ', 0xB3);
    line(h - 1, 0xC0, 0xC4, 0xD9);
}

void MenuBox::draw() {
    if (menu_) updateMarks(*menu_);
    drawFrame();
    const Attr normal = static_cast<Attr>(getColor(0x0301) & 0xFF);
    const int w = size().x;
    int y = 1;
    for (int i = 0; menu_ && i < static_cast<int>(menu_->items.size()); ++i, ++y) {
        const MenuItem& it = menu_->items[static_cast<std::size_t>(i)];
        DrawBuffer b(w);
        b.moveChar(0, ' ', normal, w);
        if (it.isSeparator()) {
            b.putChar(1, 0xC3);
            b.moveChar(2, 0xC4, normal, w - 4);
            b.putChar(w - 2, 0xB4);
        } else {
            const std::uint16_t color = itemColor(i);
            // The whole row is written anew over the one from drawFrame(), so the side lines must
            // be put in again.
            b.putChar(1, 0xB3);
            b.putChar(w - 2, 0xB3);
            b.moveChar(2, ' ', static_cast<Attr>(color & 0xFF), w - 4);
            b.moveCStr(3, it.name, color);
            if (it.submenu)
                b.putChar(w - 4, 0x10);
            else if (!it.param.empty())
                b.moveStr(w - 3 - displayLength(it.param), it.param,
                          static_cast<Attr>(color & 0xFF));
        }
        writeLine(0, y, w, 1, b);
    }
}

std::uint16_t MenuBox::choose(int index, const Event& e) {
    const MenuItem* it = item(index);
    // exit_ stays none here, so the box remains open and the 0 is ignored.
    if (!it || it->isSeparator() || it->disabled) return 0;
    if (!it->submenu) {
        exit_ = MenuExit::chosen;
        return it->command;
    }
    // A submenu opens to the right of the item.
    const Rect ir = getItemRect(index);
    const Point o = origin();
    Group* g = owner();
    Rect within(o.x + ir.b.x, o.y + ir.a.y, g ? g->size().x : 80, g ? g->size().y : 25);
    MenuBox sub(within, *it->submenu, this);
    const std::uint16_t r = g ? g->execView(&sub) : sub.execute();
    // A choice in the submenu ends this box too, and so on up the chain.
    if (sub.exitReason() == MenuExit::chosen) {
        exit_ = MenuExit::chosen;
        return r;
    }
    // The event is passed up unhandled, so a click outside the submenu closes this box as well.
    // After Esc in the submenu exit_ is still none, and this box goes on.
    if (sub.exitReason() == MenuExit::mouseOutside || sub.exitReason() == MenuExit::barHotKey) {
        exit_ = sub.exitReason();
        exitEvent_ = sub.exitEvent();
        return 0;
    }
    (void)e;
    return 0;
}

std::uint16_t MenuBox::execute() {
    // Reset so that the box can be run again; an old reason would end the loop at the first event.
    exit_ = MenuExit::none;
    if (menu_) updateMarks(*menu_);
    // An item highlighted earlier is kept. Otherwise the menu's default item is taken, or the
    // first that is no separator when the default is out of range or a separator.
    if (!item(current_) || item(current_)->isSeparator()) {
        current_ = menu_ && menu_->defaultItem < menu_->items.size() &&
                           !menu_->items[menu_->defaultItem].isSeparator()
                       ? static_cast<int>(menu_->defaultItem)
                       : nextItem(-1, 1);
    }
    // current_ was set directly, without the redraw of setCurrentItem().
    drawView();
    // Each event may end the box (exit_ tells how), with the command chosen.
    for (;;) {
        Event e;
        getEvent(e);
        std::uint16_t result = 0;
        if (e.what == evKeyDown)
            result = takeKey(e);
        else if (e.what & (evMouseDown | evMouseMove | evMouseUp | evMouseAuto))
            result = takeMouse(e);
        if (exit_ != MenuExit::none) return result;
    }
}

std::uint16_t MenuBox::takeKey(const Event& e) {
    const std::uint16_t k = e.keyDown.keyCode;
    // A parent one row high is taken to be the bar. Under it, Left and Right end the box and move
    // along the bar; in a nested box they move up and down like the other arrows.
    const bool barChild = parent_ && parent_->size().y == 1;
    const bool sideways = k == kbLeft || k == kbRight;
    if (k == kbUp || k == kbDown || (!barChild && sideways)) {
        setCurrentItem(nextItem(current_, (k == kbDown || k == kbRight) ? 1 : -1));
    } else if (sideways) {
        exit_ = k == kbLeft ? MenuExit::left : MenuExit::right;
    } else if (k == kbHome) {
        setCurrentItem(nextItem(-1, 1));
    } else if (k == kbEnd) {
        // Stepping back from item 0 wraps to the last item, and separators there are skipped.
        setCurrentItem(nextItem(0, -1));
    } else if (k == kbEnter || k == kbPadEnter) {
        return choose(current_, e);
    } else if (k == kbEsc) {
        exit_ = MenuExit::cancelled;
    } else {
        return takeLetter(e, barChild);
    }
    return 0;
}

std::uint16_t MenuBox::takeLetter(const Event& e, bool barChild) {
    const std::uint16_t k = e.keyDown.keyCode;
    // Alt and a letter of the bar (or Alt-Space) goes to the bar.
    auto* bar = barChild ? dynamic_cast<MenuBar*>(parent_) : nullptr;
    if (bar && bar->itemForAltKey(e.keyDown)) {
        exit_ = MenuExit::barHotKey;
        exitEvent_ = e;
        return 0;
    }
    const char alt = altKeyChar(k);
    const char c = alt ? alt : static_cast<char>(e.keyDown.charCode());
    if (MenuItem* it = (c && menu_) ? menu_->findByHotLetter(c) : nullptr) {
        const int idx = static_cast<int>(it - menu_->items.data());
        setCurrentItem(idx);
        return choose(idx, e);
    }
    // hotKey() searches from the top of the menu tree, so the key of an item in another submenu
    // also ends this box with its command.
    if (const MenuItem* hk = hotKey(k)) {
        exit_ = MenuExit::chosen;
        return hk->command;
    }
    return 0;
}

std::uint16_t MenuBox::takeMouse(const Event& e) {
    const Point p = makeLocal(e.mouse.where);
    if (getExtent().contains(p)) {
        const int idx = itemAt(p);
        if (idx < 0) return 0;
        if (e.what == evMouseDown || (e.what == evMouseMove && e.mouse.buttons))
            setCurrentItem(idx);
        // Pressing or dragging only highlights; the release chooses. A button pressed on the bar
        // can therefore be dragged down into the box and released on an item.
        return e.what == evMouseUp ? choose(idx, e) : 0;
    }
    // A click outside ends the box; so does dragging back onto the bar, which follows.
    const bool ontoBar = e.what == evMouseMove && e.mouse.buttons && parent_ &&
                         parent_->size().y == 1 && parent_->containsMouse(e);
    // Other mouse events outside, such as a release, leave the box open. That lets a click on the
    // bar open the box and leave it standing.
    if (e.what == evMouseDown || ontoBar) {
        exit_ = MenuExit::mouseOutside;
        exitEvent_ = e;
    }
    return 0;
}

}  // namespace talvo::tui
