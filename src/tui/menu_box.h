// A pop-up menu box with a single-line frame and a shadow, run modally. It sizes itself to its
// items inside a given rectangle (widest item text + 6 columns, items + 2 lines, keeping the
// rectangle's right and bottom edges when it does not fit). A program can subclass it to draw
// its items and place their mouse areas itself.
#pragma once

#include "tui/menu_view.h"

namespace talvo::tui {

enum class MenuExit { none, chosen, cancelled, left, right, mouseOutside, barHotKey };

class MenuBox : public MenuView {
  public:
    // Sized to its items inside `within`.
    MenuBox(const Rect& within, Menu& menu, MenuView* parent = nullptr);
    struct ExactBounds {};
    // At exactly `bounds`, for boxes that lay out their items themselves.
    MenuBox(ExactBounds, const Rect& bounds, Menu& menu, MenuView* parent = nullptr);

    static Rect boundsFor(const Rect& within, const Menu& menu);

    void draw() override;
    Rect getItemRect(int index) const override;
    // Returns the command chosen, 0 when none.
    std::uint16_t execute() override;

    MenuExit exitReason() const { return exit_; }
    // The event that ended the box when it was not a choice (a click outside, a hot key).
    const Event& exitEvent() const { return exitEvent_; }

  protected:
    // Draws the frame lines (top, sides, bottom) in the normal colour.
    void drawFrame();

  private:
    std::uint16_t choose(int index, const Event& e);
    // One key or mouse event of the modal loop: the command chosen (0: none); exit_ tells
    // whether the box ends with it.
    std::uint16_t takeKey(const Event& e);
    std::uint16_t takeLetter(const Event& e, bool barChild);
    std::uint16_t takeMouse(const Event& e);
    MenuExit exit_ = MenuExit::none;
    Event exitEvent_;
};

}  // namespace talvo::tui
