/*
 * Runs a group of labelled items laid out in columns, filled from top to bottom. column() and
 * row() turn an item's index into its place, and drawing, mouse hits and the cursor rely on them.
 * Mouse, arrows, Space and hot letters end in movedTo(), press() or both, through which the
 * derived classes change value; sel is only the item under the cursor. Keys are cleared only when
 * taken, so the rest remain for other views.
 */
#include "tui/cluster.h"

#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "tui/group.h"

namespace talvo::tui {

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    // Pre- and post-processing let the cluster see keys while another view has the focus, which
    // its hot letters need.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    setCursor(2, 0);
    state |= sfCursorVis;
}

int Cluster::column(int item) const {
    if (size().y <= 0 || item < size().y) return 0;
    // A column is as wide as its longest text plus 6, five for the icon and one for the gap; -6
    // cancels this for the first. With two rows and text lengths 3, 5 and 4, item 2 starts at 0 +
    // 5 + 6 = 11.
    int width = 0, col = -6;
    int l = 0;
    for (int i = 0; i <= item && i < static_cast<int>(items_.size()); ++i) {
        if (i % size().y == 0) {
            col += width + 6;
            width = 0;
        }
        l = displayLength(items_[static_cast<std::size_t>(i)]);
        width = std::max(width, l);
    }
    return col;
}

int Cluster::findSel(Point p) const {
    if (!getExtent().contains(p)) return -1;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const int c = column(i);
        const int next = column(i + size().y);
        // Past the last column, column() repeats that column's start, so next <= c and the hit
        // area runs to the right edge.
        if (row(i) == p.y && p.x >= c && (p.x < next || next <= c)) return i;
    }
    return -1;
}

void Cluster::drawBox(const char* icon, char marker) {
    const std::uint16_t cNorm = getColor(0x0301), cSel = getColor(0x0402), cDis = getColor(0x0505);
    for (int y = 0; y < size().y; ++y) {
        DrawBuffer b(size().x);
        b.moveChar(0, ' ', static_cast<Attr>(cNorm & 0xFF), size().x);
        for (int i = y; i < static_cast<int>(items_.size()); i += size().y) {
            const int col = column(i);
            if (col >= size().x) break;
            std::uint16_t color = (i == sel && (state & sfSelected)) ? cSel : cNorm;
            if (!enabled(i)) color = cDis;
            b.moveStr(col, icon, static_cast<Attr>(color & 0xFF));
            if (mark(i)) b.putChar(col + 2, static_cast<std::uint8_t>(marker));
            b.moveCStr(col + 5, items_[static_cast<std::size_t>(i)], color);
        }
        writeLine(0, y, size().x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void Cluster::movedTo(int) {}

void Cluster::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & sfSelected) drawView();
}

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!(options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        mouseDown(event);
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || items_.empty()) return;
    if (((state & sfFocused) && focusedKey(event.keyDown)) || hotLetterKey(event.keyDown))
        clearEvent(event);
}

void Cluster::mouseDown(const Event& event) {
    Event e = event;
    int i = findSel(makeLocal(e.mouse.where));
    while (mouseEvent(e, evMouseMove | evMouseAuto))
        i = findSel(makeLocal(e.mouse.where));
    // Only the item under the pointer when the loop ends is pressed; ending outside the items or
    // on a disabled one changes nothing.
    if (i >= 0 && enabled(i)) {
        sel = i;
        movedTo(i);
        press(i);
        drawView();
    }
}

bool Cluster::focusedKey(const KeyData& key) {
    const int n = static_cast<int>(items_.size());
    const std::uint16_t k = key.keyCode;
    int step = 0;
    if (k == kbDown || k == kbRight)
        step = 1;
    else if (k == kbUp || k == kbLeft)
        step = -1;
    if (step != 0) {
        // Right and Left jump a column when there are several.
        if ((k == kbRight || k == kbLeft) && column(n - 1) > 0) step *= size().y;
        int i = sel;
        for (int tries = 0; tries < n; ++tries) {
            // The added n keeps the index from going negative: with 5 items in two rows, Left from
            // 0 gives -2, then 3. If no enabled item is met, n steps lead back to sel.
            i = ((i + step) % n + n) % n;
            if (enabled(i)) break;
        }
        sel = i;
        movedTo(sel);
        drawView();
        return true;
    }
    if (key.charCode() == ' ' && enabled(sel)) {
        press(sel);
        drawView();
        return true;
    }
    return false;
}

bool Cluster::hotLetterKey(const KeyData& key) {
    // A plain letter waits for the post-process phase unless the cluster has the focus, so the
    // focused view gets it first; Alt with the letter works in any phase.
    const bool postPhase = owner() && owner()->phase() == Phase::postProcess;
    const unsigned char typed = cp437::upCase(key.charCode());
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const char c = hotLetter(items_[static_cast<std::size_t>(i)]);
        if (c == 0 || !enabled(i)) continue;
        const bool altHit = key.keyCode == altKeyCode(c);
        const bool plainHit = (postPhase || (state & sfFocused)) &&
                              typed == static_cast<unsigned char>(c) && key.charCode() != 0;
        if (altHit || plainHit) {
            // The first item with the letter wins.
            select();
            sel = i;
            movedTo(i);
            press(i);
            drawView();
            return true;
        }
    }
    return false;
}

void Cluster::getData(DataRecord& record, std::size_t& pos) const {
    if (pos < record.size()) record[pos] = value;
    // Advances even when the record is too short, so the controls that follow keep their own
    // positions.
    ++pos;
}

void Cluster::setData(const DataRecord& record, std::size_t& pos) {
    if (pos < record.size()) value = asNumber(record[pos]);
    ++pos;
    drawView();
}

void RadioButtons::setData(const DataRecord& record, std::size_t& pos) {
    Cluster::setData(record, pos);
    // An index beyond the items stays in value and marks none; only the cursor falls back to 0.
    sel = value < items().size() ? value : 0;
    drawView();
}

}  // namespace talvo::tui
