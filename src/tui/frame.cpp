/*
 * Draws a window's border and turns mouse presses on it into window actions. The owner is looked
 * up as a Window on each call, and its flags decide both which icons are drawn and which presses
 * count, so the columns in draw() and handleEvent() must agree. Closing and zooming are queued as
 * commands carrying the window, while moving and resizing are done here in a loop that takes the
 * mouse events itself. During such a loop sfDragging is set on the window, which changes the look
 * of the frame.
 */
#include "tui/frame.h"

#include "tui/commands.h"
#include "tui/window.h"

namespace talvo::tui {
namespace {

// The initialisers below are positional, so the order of the fields must match theirs.
struct Lines {
    std::uint8_t tl, h, tr, v, bl, br;
};
constexpr Lines kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr Lines kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evMouseUp;
}

void Frame::setState(std::uint16_t flag, bool enable) {
    const std::uint16_t before = state;
    View::setState(flag, enable);
    // Redraws only for a real change of the two states that draw() bases its colours and lines on.
    if ((flag & (sfActive | sfDragging)) && before != state) drawView();
}

void Frame::draw() {
    const auto* w = dynamic_cast<const Window*>(owner());
    std::uint16_t cFrame, cTitle;
    bool active = false;
    // Dragging is tested before activity, so an active window too loses its double line and icons
    // while it is dragged.
    if (state & sfDragging) {
        cFrame = 0x0505;
        cTitle = 0x0005;
    } else if (!(state & sfActive)) {
        cFrame = 0x0101;
        cTitle = 0x0002;
    } else {
        cFrame = 0x0503;
        cTitle = 0x0004;
        active = true;
    }
    cFrame = getColor(cFrame);
    cTitle = getColor(cTitle);
    // The low byte colours the lines; the whole pair goes to moveCStr, whose texts mark a second
    // colour with "~".
    const Attr frameAttr = static_cast<Attr>(cFrame & 0xFF);
    const Lines& lines = active ? kDouble : kSingle;
    const int width = size().x;
    DrawBuffer b(width);
    b.moveChar(0, lines.h, frameAttr, width);
    b.putChar(0, lines.tl);
    b.putChar(width - 1, lines.tr);
    // Columns left for the title: a window 60 wide with a close icon and a number has 60 - 10 - 6
    // - 4 = 40.
    int room = width - 10;
    if (w && (w->flags & (wfClose | wfZoom))) room -= 6;
    // Numbers that need more than one digit are not shown.
    if (w && w->number > 0 && w->number < 10) {
        room -= 4;
        // The digit moves left to make way for the zoom icon, which starts at width - 5.
        b.putChar(width - ((w->flags & wfZoom) ? 7 : 3),
                  static_cast<std::uint8_t>('0' + w->number));
    }
    if (w) {
        const std::string t = w->getTitle(room);
        if (!t.empty()) {
            // Limited once more, in case the title comes back longer than asked for. Ten
            // characters in a width of 40 start at column 15, with blanks at 14 and 25.
            const int len = std::max(0, std::min(static_cast<int>(t.size()), width - 10));
            const int i = (width - len) / 2;
            b.putChar(i - 1, ' ');
            b.moveStr(i, t, static_cast<Attr>(cTitle & 0xFF), len);
            b.putChar(i + len, ' ');
        }
    }
    if (active && w) {
        if (w->flags & wfClose) b.moveCStr(2, "[~\xFE~]", cFrame);
        if (w->flags & wfZoom) {
            Point min, max;
            w->sizeLimits(min, max);
            // The icon differs once the window has the largest size that sizeLimits allows.
            b.moveCStr(width - 5, w->size() == max ? "[~\x12~]" : "[~\x18~]", cFrame);
        }
    }
    writeLine(0, 0, width, 1, b);
    DrawBuffer mid(width);
    mid.moveChar(0, ' ', frameAttr, width);
    mid.putChar(0, lines.v);
    mid.putChar(width - 1, lines.v);
    writeLine(0, 1, width, size().y - 2, mid);
    DrawBuffer bottom(width);
    bottom.moveChar(0, lines.h, frameAttr, width);
    bottom.putChar(0, lines.bl);
    bottom.putChar(width - 1, lines.br);
    if (active && w && (w->flags & wfGrow)) bottom.moveCStr(width - 2, "~\xC4\xD9~", cFrame);
    writeLine(0, size().y - 1, width, 1, bottom);
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    auto* w = dynamic_cast<Window*>(owner());
    if (!w || event.what != evMouseDown) return;
    const Point m = makeLocal(event.mouse.where);
    const int width = size().x;
    if (m.y == 0) {
        if ((state & sfActive) && (w->flags & wfClose) && m.x >= 2 && m.x <= 4) {
            // The close icon acts when the button is let go over it.
            Event e = event;
            // Starts true because the press was on the icon, so a release without any movement
            // closes the window. Moving off the icon before letting go calls it off.
            bool inside = true;
            while (mouseEvent(e, evMouseMove | evMouseAuto)) {
                const Point p = makeLocal(e.mouse.where);
                inside = p.y == 0 && p.x >= 2 && p.x <= 4;
            }
            if (inside) putEvent(Event::command(cmdClose, w));
            clearEvent(event);
            return;
        }
        // A double click counts anywhere on the top line except on the close icon, which was
        // handled above. This test must precede the move, which would take the press as a drag.
        if ((state & sfActive) && (w->flags & wfZoom) &&
            (event.mouse.doubleClick || (m.x >= width - 5 && m.x <= width - 3))) {
            putEvent(Event::command(cmdZoom, w));
            clearEvent(event);
            return;
        }
        if (w->flags & wfMove) {
            // Drag the window by its top line; it keeps its title line inside the owner.
            w->setState(sfDragging, true);
            // The distance from the window's origin to the grabbed cell, kept constant during the
            // drag. With the owner at the screen's corner, a window at 10,5 grabbed at 14,5 has
            // the offset 4,0; the mouse at 20,8 then puts it at 16,8.
            const Point offset = event.mouse.where - w->origin();
            Event e = event;
            while (mouseEvent(e, evMouseMove)) {
                Point o = e.mouse.where - offset;
                if (Group* g = w->owner()) {
                    // Leaves at least two columns in view on either side: a window 20 wide in an
                    // owner 80 wide may go from -18 to 78.
                    o.x = std::clamp(o.x, -(w->size().x - 2), g->size().x - 2);
                    o.y = std::clamp(o.y, 0, g->size().y - 1);
                }
                w->moveTo(o.x, o.y);
            }
            w->setState(sfDragging, false);
            clearEvent(event);
        }
    } else if ((state & sfActive) && (w->flags & wfGrow) && m.y == size().y - 1 &&
               m.x >= width - 2) {
        w->setState(sfDragging, true);
        Event e = event;
        while (mouseEvent(e, evMouseMove)) {
            const Point p = w->makeLocal(e.mouse.where);
            // The corner follows the mouse, and a size is one more than the last cell: the mouse
            // at 29,9 asks for 30 by 10.
            w->growTo(p.x + 1, p.y + 1);
        }
        w->setState(sfDragging, false);
        clearEvent(event);
    }
}

}  // namespace talvo::tui
