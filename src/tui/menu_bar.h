// The menu bar on the top line: items side by side with red hot letters, opened with Alt and a
// hot letter or the mouse (and by the menu command), drop-down boxes for submenus, and the
// items' keys (F3 ...) working everywhere, whether the bar is open or not. Alt-Space goes to the
// item whose hot letter is the triple bar (the system item), which has no letter to type.
#pragma once

#include <optional>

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
    // What one run of the bar tracks between events.
    struct Run {
        bool open = false;      // the current item's box is (to be) open
        bool tracking = false;  // a mouse button went down on the bar and is still held
        Event pending;          // the next event to handle before reading another
    };
    std::uint16_t openBox(int index, Event& next);
    // Ends the run with `command` (0: nothing chosen), no item highlighted.
    std::uint16_t close(std::uint16_t command);
    // A key or a mouse event of the run: the command chosen (0 for none, the bar closes), or
    // nullopt while the run goes on.
    std::optional<std::uint16_t> onKey(const KeyData& key, Run& run);
    std::optional<std::uint16_t> onMouse(const Event& e, Run& run);
    // An item chosen by key: its command, or its box opened.
    std::optional<std::uint16_t> choose(const MenuItem* chosen, Run& run);
    Menu own_;
    int startItem_ = 0;
    bool startOpen_ = false;
    bool startMouse_ = false;
    Event startEvent_;
};

}  // namespace talvo::tui
