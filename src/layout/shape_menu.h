// The shape menu of the layout view (F9 on a type-5 keyboard): the four key caps side by side,
// each drawn as a picture of its outline, chosen with the arrows, a digit or the mouse.
#pragma once

#include "tui/application.h"
#include "tui/menu_box.h"

namespace talvo {

class ShapeMenuBox : public tui::MenuBox {
  public:
    explicit ShapeMenuBox(tui::Menu& menu);
    void draw() override;
    tui::Rect getItemRect(int index) const override;
};

// The menu's items: single, tall, wide and big caps (cmdShapeSingle ... cmdShapeBig).
tui::Menu shapeMenu();

// Runs the shape menu; the shape chosen (1 single, 2 tall, 3 wide, 4 big), 0 when none.
int runShapeMenu(tui::Application& app);

}  // namespace talvo
