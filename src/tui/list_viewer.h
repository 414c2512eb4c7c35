// A list of items in one or more columns, with a focused item, scrolling by keys, mouse and
// scroll bars. Subclasses give the items' texts; choosing an item (Space, double click) tells
// the owner by broadcast.
#pragma once

#include <string>

#include "tui/scroll_bar.h"
#include "tui/view.h"

namespace talvo::tui {

class ListViewer : public View {
  public:
    ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

    virtual std::string getText(int item, int maxLen) const = 0;
    virtual bool isSelected(int item) const { return item == focused; }
    virtual void focusItem(int item);
    virtual void selectItem(int item);
    void focusItemNum(int item);
    void setRange(int aRange);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    Palette getPalette() const override { return palettes::listViewer(); }

  protected:
    ScrollBar* hScrollBar_;
    ScrollBar* vScrollBar_;
};

}  // namespace talvo::tui
