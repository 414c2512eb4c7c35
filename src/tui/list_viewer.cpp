/*
 * Shows a list of items in one or more columns, filled downwards and then to the right, and keeps
 * one item focused. Keys, mouse and scroll bars lead to focusItemNum, which clamps the number and
 * has focusItem scroll topItem until the item is visible. Both scroll bars hold the focused item's
 * number rather than the top one. Choosing an item, by Space or a double click, is only announced
 * to the owner as a broadcast.
 */
#include "tui/list_viewer.h"

#include "platform/key_codes.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

ListViewer::ListViewer(const Rect& bounds, int aNumCols, ScrollBar* hScrollBar,
                       ScrollBar* vScrollBar)
    : View(bounds),
      numCols(std::max(1, aNumCols)),
      hScrollBar_(hScrollBar),
      vScrollBar_(vScrollBar) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast;
    if (vScrollBar_) vScrollBar_->setParams(0, 0, 0, size().y - 1, 1);
    // The horizontal bar counts items as well: an arrow step of size().y is one column, a page
    // step the whole view.
    if (hScrollBar_) hScrollBar_->setParams(0, 0, 0, size().y * numCols, size().y);
}

void ListViewer::setRange(int aRange) {
    range = std::max(0, aRange);
    // A shorter list pulls the focus back to its last item, or to 0 when it is empty.
    if (focused >= range) focused = std::max(0, range - 1);
    if (vScrollBar_)
        vScrollBar_->setParams(focused, 0, std::max(0, range - 1), vScrollBar_->pageStep,
                               vScrollBar_->arrowStep);
    if (hScrollBar_)
        hScrollBar_->setParams(focused, 0, std::max(0, range - 1), hScrollBar_->pageStep,
                               hScrollBar_->arrowStep);
    drawView();
}

void ListViewer::focusItem(int item) {
    focused = item;
    if (vScrollBar_) vScrollBar_->setValue(item);
    if (hScrollBar_) hScrollBar_->setValue(item);
    const int perPage = size().y * numCols;
    // Several columns scroll by whole columns: with height 5, item 13 gives topItem 10. Scrolling
    // forward puts the item's column last, so with two columns item 13 gives 5; a single column of
    // height 5 puts item 7 in the bottom row with topItem 3.
    if (item < topItem)
        topItem = numCols == 1 ? item : item - item % size().y;
    else if (item >= topItem + perPage)
        topItem =
            numCols == 1 ? item - size().y + 1 : item - item % size().y - size().y * (numCols - 1);
    topItem = std::max(0, topItem);
}

void ListViewer::focusItemNum(int item) {
    // std::clamp needs a lower bound no greater than the upper one, which an empty range would
    // break.
    if (range == 0) return;
    focusItem(std::clamp(item, 0, range - 1));
    drawView();
}

void ListViewer::selectItem(int item) {
    // The message carries the view, not the item number, so a receiver has to ask the view for the
    // item.
    message(owner(), evBroadcast, cmdListItemSelected, this), (void)item;
}

void ListViewer::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfActive)) drawView();
}

void ListViewer::draw() {
    const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const Attr normal = mapColor(active ? 1 : 2);
    const Attr focusedColor = mapColor(3), selectedColor = mapColor(4), divider = mapColor(5);
    // The extra cell makes the columns together wider than the view, so no strip at the right
    // stays unpainted: width 20 with two columns gives 11, with starts at 0 and 11 and the divider
    // at 10.
    const int colWidth = size().x / numCols + 1;
    for (int y = 0; y < size().y; ++y) {
        DrawBuffer b(size().x);
        for (int c = 0; c < numCols; ++c) {
            const int item = c * size().y + y + topItem;
            const int x = c * colWidth;
            Attr color = normal;
            // The focus colour wins over the selected colour; the range test keeps an empty list
            // from showing a focused row.
            if (active && item == focused && range > 0) {
                color = focusedColor;
                setCursor(x + 1, y);
            } else if (item < range && isSelected(item)) {
                color = selectedColor;
            }
            b.moveChar(x, ' ', color, colWidth);
            if (item < range)
                b.moveStr(x + 1, getText(item, colWidth), color, colWidth - 1);
            else if (y == 0 && c == 0 && range == 0)
                b.moveStr(x + 1, "<empty>", mapColor(1));
            if (c + 1 < numCols) b.moveChar(x + colWidth - 1, 0xB3, divider, 1);
        }
        writeLine(0, y, size().x, 1, b);
    }
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        const int colWidth = size().x / numCols + 1;
        Event e = event;
        int item = focused;
        do {
            const Point p = makeLocal(e.mouse.where);
            // The inverse of the item formula in draw. Outside the view the last item is kept.
            if (getExtent().contains(p)) item = topItem + (p.x / colWidth) * size().y + p.y;
            if (item < range) focusItemNum(item);
        } while (mouseEvent(e, evMouseMove | evMouseAuto));
        // A click on a blank row leaves item at or past range, so it is tested again; the original
        // event is used because the loop overwrites its copy.
        if (event.mouse.doubleClick && item < range) selectItem(item);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        const std::uint16_t k = event.keyDown.keyCode;
        int target = focused;
        const int page = size().y * numCols;
        // With an empty list Space goes on to the default case and stays uncleared.
        if (event.keyDown.charCode() == ' ' && range > 0) {
            selectItem(focused);
            clearEvent(event);
            return;
        }
        switch (k) {
            case kbUp:
                target = focused - 1;
                break;
            case kbDown:
                target = focused + 1;
                break;
            case kbRight:
                target = numCols > 1 ? focused + size().y : focused;
                break;
            case kbLeft:
                target = numCols > 1 ? focused - size().y : focused;
                break;
            case kbPgDn:
                target = focused + page;
                break;
            case kbPgUp:
                target = focused - page;
                break;
            // Home and End stay within the visible page; Ctrl+PgUp and Ctrl+PgDn reach the ends of
            // the list.
            case kbHome:
                target = topItem;
                break;
            case kbEnd:
                target = topItem + page - 1;
                break;
            case kbCtrlPgDn:
                target = range - 1;
                break;
            case kbCtrlPgUp:
                target = 0;
                break;
            default:
                return;
        }
        // The target may lie outside the list, such as -1 after Up on item 0; focusItemNum clamps
        // it.
        focusItemNum(target);
        clearEvent(event);
    } else if (event.what == evBroadcast) {
        if (event.message.command == cmdScrollBarChanged &&
            (event.message.info == vScrollBar_ || event.message.info == hScrollBar_)) {
            const auto* sb = static_cast<ScrollBar*>(event.message.info);
            // Ends the round trip: focusItem sets focused before it calls setValue, so a broadcast
            // caused by that call finds both values equal.
            if (sb->value != focused) focusItemNum(sb->value);
        } else if (event.message.command == cmdScrollBarClicked &&
                   (event.message.info == vScrollBar_ || event.message.info == hScrollBar_)) {
            select();
        }
    }
}

}  // namespace talvo::tui
