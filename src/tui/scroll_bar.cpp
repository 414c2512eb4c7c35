/*
 * Draws the bar and turns mouse presses and drags into a new value. handleEvent() only works out
 * the number; setParams() then clamps and stores it, redraws and tells the owner. Cell 0 and cell
 * length() + 1 hold the arrows, and the indicator moves over cells 1 to length().
 */
#include "tui/scroll_bar.h"

#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
    growMode = vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                          : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

int ScrollBar::indicatorPos() const {
    const int len = length();
    // An empty range would divide by zero, so it gives cell 1. Otherwise the division rounds down:
    // length() 10, range 0 to 100 and value 50 give 1 + 450 / 100 = 5.
    if (len <= 1 || maxValue <= minValue) return 1;
    return 1 + static_cast<int>(static_cast<long>(value - minValue) * (len - 1) /
                                (maxValue - minValue));
}

void ScrollBar::setParams(int aValue, int aMin, int aMax, int aPageStep, int aArrowStep) {
    // std::clamp needs a maximum no lower than the minimum.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    const bool changed = aValue != value;
    value = aValue, minValue = aMin, maxValue = aMax, pageStep = aPageStep, arrowStep = aArrowStep;
    drawView();
    // Sent after the fields are stored, so the owner can read the new ones; new limits or steps
    // that leave the value alone are not broadcast.
    if (changed) message(owner(), evBroadcast, cmdScrollBarChanged, this);
}

void ScrollBar::draw() {
    const int len = length() + 2;
    DrawBuffer b(len);
    b.moveChar(0, 0xB1, mapColor(1), len);
    b.moveChar(0, vertical() ? 0x1E : 0x11, mapColor(2), 1);
    b.moveChar(len - 1, vertical() ? 0x1F : 0x10, mapColor(2), 1);
    if (maxValue > minValue) b.moveChar(indicatorPos(), 0xFE, mapColor(3), 1);
    if (vertical()) {
        for (int y = 0; y < size().y; ++y) {
            DrawBuffer c(1);
            c[0] = b[y];
            writeLine(0, y, 1, 1, c);
        }
    } else {
        writeLine(0, 0, size().x, 1, b);
    }
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what != evMouseDown) return;
    message(owner(), evBroadcast, cmdScrollBarClicked, this);
    Event e = event;
    do {
        const Point p = makeLocal(e.mouse.where);
        const int at = vertical() ? p.y : p.x;
        const int ind = indicatorPos();
        // The reverse of indicatorPos(): cell 1 gives minValue, cell length() gives maxValue.
        if (e.what == evMouseMove && at >= 1 && at <= length() && length() > 1) {
            // Dragging the indicator.
            setValue(minValue + static_cast<int>(static_cast<long>(at - 1) * (maxValue - minValue) /
                                                 (length() - 1)));
        } else if (at <= 0) {
            setValue(value - arrowStep);
        } else if (at >= length() + 1) {
            setValue(value + arrowStep);
        } else if (at < ind) {
            setValue(value - pageStep);
        } else if (at > ind) {
            setValue(value + pageStep);
        }
    } while (mouseEvent(e, evMouseAuto | evMouseMove));
    clearEvent(event);
}

}  // namespace talvo::tui
