// The on-screen keyboard inside the layout window. While it exists, no second layout window
// can be opened; when it goes, the commands and menu items the layout window disabled return.
#pragma once

#include "core/context.h"
#include "layout/shell_menu.h"
#include "tui/view.h"

namespace talvo {

class LayoutView : public tui::View {
  public:
    LayoutView(const tui::Rect& bounds, Context& ctx, ShellMenu& menu);
    ~LayoutView() override;

    void draw() override;
    tui::Palette getPalette() const override;

    // Marks the key a programming run is sending: the key in black on light grey with its
    // information panel. The mark stays until the view is drawn again.
    void markKey(int row, int column);

    // Seconds left while waiting for program mode; 0 shows none.
    std::int16_t secondsLeft = 0;
    // While waiting for program mode the two upper corner keys show highlighted when set.
    bool blinkPhase = false;

  private:
    Context& ctx_;
    ShellMenu& menu_;
};

}  // namespace talvo
