/*
 * Draws the small button next to an input line and runs the list of earlier texts that it opens. A
 * mouse press, or Down while the line has focus, makes handleEvent call open, which shows a modal
 * dialog around a HistoryList and writes the chosen text back into the line. A cmdRecordHistory
 * broadcast stores the line's current text in the application's lists under this button's id.
 */
#include "tui/history.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "tui/application.h"
#include "tui/commands.h"
#include "tui/dialog.h"
#include "tui/group.h"
#include "tui/list_viewer.h"

namespace talvo::tui {
namespace {

class HistoryList : public ListViewer {
  public:
    HistoryList(const Rect& r, ScrollBar* sb, const std::vector<std::string>& items)
        : ListViewer(r, 1, nullptr, sb), items_(items) {
        setRange(static_cast<int>(items_.size()));
    }
    std::string getText(int item, int) const override {
        return items_[static_cast<std::size_t>(item)];
    }
    void selectItem(int) override { endModal(cmdOK); }
    void handleEvent(Event& e) override {
        if (e.what == evKeyDown && e.keyDown.keyCode == kbEnter) {
            endModal(cmdOK);
            clearEvent(e);
            return;
        }
        if (e.what == evKeyDown && e.keyDown.keyCode == kbEsc) {
            endModal(cmdCancel);
            clearEvent(e);
            return;
        }
        ListViewer::handleEvent(e);
    }

  private:
    // Held by reference, so the vector must outlive the list; open declares items before the
    // dialog.
    const std::vector<std::string>& items_;
};

}  // namespace

History::History(const Rect& bounds, InputLine* link, std::uint16_t historyId)
    : View(bounds), link_(link), id_(historyId) {
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void History::draw() {
    DrawBuffer b(size().x);
    b.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size().x, size().y, b);
}

void History::open() {
    Application* app = application();
    if (!link_ || !owner() || !app) return;
    link_->select();
    // A copy, so the list stays the same even if the stored texts change while the dialog runs.
    const std::vector<std::string> items = app->histories().list(id_);
    // The list drops below the line, as wide as the line and the button.
    const Rect lr = link_->getBounds();
    // A line at (10,5)-(30,6) with the button ending at x 33 gives (9,4)-(34,13); inside the frame
    // the list gets 7 rows.
    Rect r(lr.a.x - 1, lr.a.y - 1, getBounds().b.x + 1, lr.b.y + 7);
    r = r.intersect(owner()->getExtent());
    Dialog w(r, "");
    w.flags = wfClose;
    w.state &= static_cast<std::uint16_t>(~sfShadow);
    auto* sb =
        w.insert(std::make_unique<ScrollBar>(Rect(r.width() - 1, 1, r.width(), r.height() - 1)));
    auto* list = w.insert(
        std::make_unique<HistoryList>(Rect(1, 1, r.width() - 1, r.height() - 1), sb, items));
    (void)list;
    // With no items a focused index of 0 is not below 0, so confirming changes nothing.
    if (owner()->execView(&w) == cmdOK && list->focused < static_cast<int>(items.size())) {
        link_->setText(items[static_cast<std::size_t>(list->focused)]);
        link_->drawView();
    }
}

void History::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown || (event.what == evKeyDown && event.keyDown.keyCode == kbDown &&
                                      link_ && (link_->state & sfFocused))) {
        clearEvent(event);
        open();
    } else if (event.what == evBroadcast && event.message.command == cmdRecordHistory && link_) {
        if (Application* app = application()) app->histories().add(id_, link_->data);
    }
}

}  // namespace talvo::tui
