// The menu bar on the top line: items side by side with red hot letters, opened with Alt and a
// hot letter or the mouse (and by the menu command), drop-down boxes for submenus, and the
// items' keys (F3 ...) working everywhere, whether the bar is open or not. Alt-Space goes to the
// item whose hot letter is the triple bar (the system item), which has no letter to type.
#pragma once

#include "tui/menu_box.h"
#include "tui/menu_view.h"

namespace talvo::tui {

// The hot letter of the system item, which Alt-Space chooses.
inline constexpr char kSystemMenuLetter = '\xF0';

// Alt-Space: the BIOS word of Space with the Alt shift flag.
bool isAltSpace(const KeyData& key);

class MenuBar : public MenuView {
  public:
    MenuBar(const Rect& bounds, Menu menu);

    Menu& items() { return own_; }
    void draw() override;
    Rect getItemRect(int index) const override;
    // The item Alt and its hot letter (or Alt-Space) chooses; nullptr for another key.
    MenuItem* itemForAltKey(const KeyData& key);
    void handleEvent(Event& event) override;
    std::uint16_t execute() override;
    // Opens the bar as the user would: on an item, with its submenu open or not.
    std::uint16_t run(int item, bool open, const Event* mouse = nullptr);

  private:
    std::uint16_t openBox(int index, Event& next);
    std::uint16_t finish0(std::uint16_t command);
    Menu own_;
    int startItem_ = 0;
    bool startOpen_ = false;
    bool startMouse_ = false;
    Event startEvent_;
};

}  // namespace talvo::tui
