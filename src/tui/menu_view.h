// What the menu bar and the menu boxes share: the menu they show, the highlighted item, item
// colours by state, and the items' mouse areas.
#pragma once

#include "tui/menu.h"
#include "tui/view.h"

namespace talvo::tui {

class MenuView : public View {
  public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent);

    Menu* menu() const { return menu_; }
    void setCurrentItem(int index);

    // An item's mouse area (local coordinates).
    virtual Rect getItemRect(int index) const = 0;
    // The item whose area holds a point (local coordinates); -1 when none.
    int itemAt(Point p) const;
    // The colour pair (text, hot letter) an item is drawn in.
    std::uint16_t itemColor(int index) const;
    const MenuItem* item(int index) const;

    std::uint16_t getHelpCtx() const override;
    Palette getPalette() const override { return palettes::menu(); }

    // The first item of the whole menu tree that `keyCode` chooses, if enabled.
    const MenuItem* hotKey(std::uint16_t keyCode) const;

  protected:
    int nextItem(int from, int step) const;
    // Marks the items of `menu` disabled by the application's enabled-command set; true when a
    // mark changed.
    bool updateMarks(Menu& menu) const;
    Menu* menu_;
    MenuView* parent_;
    int current_ = -1;
};

}  // namespace talvo::tui
