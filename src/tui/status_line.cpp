/*
 * Shows the items of one definition and turns a key or a click on them into a command. The
 * constructor and update() choose the definition through current_ and found_, and draw(), itemAt()
 * and handleEvent() all reach it through items(). While the mouse button is held, selected_ points
 * at the item under the mouse, inside defs_, and draw() highlights it.
 */
#include "tui/status_line.h"

#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    shownCtx_ = 0;
    found_ = false;
    // The choice for context 0, matching shownCtx_, so update() has nothing to do until the
    // context changes.
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].min == 0) {
            current_ = i;
            found_ = true;
            break;
        }
}

std::string StatusLine::hint(std::uint16_t) const {
    return {};
}

std::vector<StatusItem>* StatusLine::items() {
    // Null when no definition covers the context; the line then has no items and takes no keys.
    return found_ ? &defs_[current_].items : nullptr;
}

void StatusLine::setItemText(std::size_t index, std::string text) {
    for (StatusDef& d : defs_)
        if (index < d.items.size()) d.items[index].text = text;
    drawView();
}

void StatusLine::draw() {
    // Each pair holds two palette indexes: the low byte for plain text, the high byte for the
    // marked part. The disabled pairs repeat one index, so a greyed shortcut does not stand out.
    const std::uint16_t cNormal = getColor(0x0301), cSelect = getColor(0x0604);
    const std::uint16_t cNormDisabled = getColor(0x0202), cSelDisabled = getColor(0x0505);
    const int w = size().x;
    DrawBuffer b(w);
    b.moveChar(0, ' ', static_cast<Attr>(cNormal & 0xFF), w);
    int x = 0;
    if (auto* list = items()) {
        for (const StatusItem& it : *list) {
            if (it.text.empty()) continue;
            const int textWidth = displayLength(it.text);
            if (x + textWidth < w) {
                const bool on = commandEnabled(it.command);
                const bool sel = &it == selected_;
                const std::uint16_t color =
                    on ? (sel ? cSelect : cNormal) : (sel ? cSelDisabled : cNormDisabled);
                b.moveChar(x, ' ', static_cast<Attr>(color & 0xFF), 1);
                b.moveCStr(x + 1, it.text, color);
                b.moveChar(x + textWidth + 1, ' ', static_cast<Attr>(color & 0xFF), 1);
            }
            // An item takes its text and a blank on each side: 8 columns of text at x 0 put the
            // next item at 10. One that does not fit still moves x past the width, which leaves
            // out all later items and the hint.
            x += textWidth + 2;
        }
    }
    const std::string h = hint(shownCtx_);
    if (!h.empty() && w > x + 3) {
        b.moveStr(x, "\xB3 ", static_cast<Attr>(cNormal & 0xFF));
        b.moveStr(x + 2, h, static_cast<Attr>(cNormal & 0xFF), w - x - 2);
    }
    writeLine(0, 0, w, 1, b);
}

// Walks the items with the same widths as draw(); a change to the spacing there must be made here
// too, or clicks hit the wrong item.
const StatusItem* StatusLine::itemAt(int xPos) {
    auto* list = items();
    if (!list) return nullptr;
    int x = 0;
    for (const StatusItem& it : *list) {
        if (it.text.empty()) continue;
        const int next = x + displayLength(it.text) + 2;
        if (xPos >= x && xPos < next) return &it;
        x = next;
    }
    return nullptr;
}

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            const StatusItem* chosen = nullptr;
            Event e = event;
            do {
                const Point p = makeLocal(e.mouse.where);
                const StatusItem* t = getExtent().contains(p) ? itemAt(p.x) : nullptr;
                if (t != selected_) {
                    selected_ = t;
                    drawView();
                }
                // The item under the mouse when the loop ends is the one that counts, so moving
                // off the items before letting go chooses nothing.
                chosen = t;
            } while (mouseEvent(e, evMouseMove));
            selected_ = nullptr;
            drawView();
            if (chosen && chosen->command != 0 && commandEnabled(chosen->command))
                putEvent(Event::command(chosen->command));
            clearEvent(event);
            break;
        }
        case evKeyDown:
            if (auto* list = items()) {
                for (const StatusItem& it : *list) {
                    if (it.keyCode != 0 && it.keyCode == event.keyDown.keyCode &&
                        commandEnabled(it.command)) {
                        // The key event becomes the command in place and is not cleared, so it
                        // travels on as a command. A disabled item does not match: a later item
                        // with the same key may, and otherwise the key passes unchanged.
                        event.what = evCommand;
                        event.message = {it.command, nullptr};
                        return;
                    }
                }
            }
            break;
        case evBroadcast:
            if (event.message.command == cmdCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

void StatusLine::update() {
    View* top = this;
    while (top->owner())
        top = top->owner();
    const std::uint16_t h = top->getHelpCtx();
    if (h == shownCtx_) return;
    shownCtx_ = h;
    found_ = false;
    // The first range that holds the context wins, so where ranges overlap the narrower one must
    // come first.
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (h >= defs_[i].min && h <= defs_[i].max) {
            current_ = i;
            found_ = true;
            break;
        }
    drawView();
}

}  // namespace talvo::tui
