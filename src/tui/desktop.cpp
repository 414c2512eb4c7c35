/*
 * Paints the backdrop and arranges the windows on top of it. Desktop lets Group handle an event
 * first, then acts on the commands for next, previous, tile and cascade and clears them. Tiling
 * and cascading move only views that are both tileable and visible, so hidden windows keep their
 * bounds.
 */
#include "tui/desktop.h"

#include "tui/commands.h"

namespace talvo::tui {

Background::Background(const Rect& bounds, std::uint8_t pattern) : View(bounds), pattern_(pattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw() {
    DrawBuffer b(size().x);
    b.moveChar(0, pattern_, mapColor(1), size().x);
    writeLine(0, 0, size().x, size().y, b);
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background_ = insert(std::make_unique<Background>(getExtent(), 0xB0));
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmdNext:
            if (current()) {
                // The bottom window comes to the front.
                for (View* v : children())
                    if ((v->options & ofSelectable) && (v->state & sfVisible) && v != current()) {
                        v->select();
                        // Selecting may reorder the children being walked, so the loop ends at
                        // once.
                        break;
                    }
            }
            break;
        case cmdPrev:
            selectNext(false);
            break;
        case cmdTile:
            tile(getExtent());
            break;
        case cmdCascade:
            cascade(getExtent());
            break;
        default:
            // Leaves before clearEvent, so a command not handled here stays available to others.
            return;
    }
    clearEvent(event);
}

namespace {
bool tileable(const View* v) {
    return (v->options & ofTileable) && (v->state & sfVisible);
}
}  // namespace

void Desktop::tile(const Rect& area) {
    std::vector<View*> views;
    for (View* v : children())
        if (tileable(v)) views.push_back(v);
    if (views.empty()) return;
    const int n = static_cast<int>(views.size());
    int cols = 1;
    // Finds the smallest square grid that holds all windows: 5 give 3 columns, then 2 rows, with
    // the last place left empty.
    while (cols * cols < n)
        ++cols;
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        // Each edge is worked out from the whole width, so neighbours meet without gaps: 80
        // columns split in three give edges at 0, 26, 53 and 80.
        const int x0 = area.a.x + area.width() * c / cols,
                  x1 = area.a.x + area.width() * (c + 1) / cols;
        const int y0 = area.a.y + area.height() * r / rows,
                  y1 = area.a.y + area.height() * (r + 1) / rows;
        views[static_cast<std::size_t>(i)]->locate(Rect(x0, y0, x1, y1));
    }
}

void Desktop::cascade(const Rect& area) {
    int i = 0;
    for (View* v : children()) {
        if (!tileable(v)) continue;
        // Each window starts one cell further right and down than the one before and keeps the
        // same lower right corner.
        v->locate(Rect(area.a.x + i, area.a.y + i, area.b.x, area.b.y));
        ++i;
    }
}

}  // namespace talvo::tui
