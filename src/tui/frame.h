// The frame of a window: double line while the window is active, single line otherwise, the
// title centred in the top line, the window number, the close icon [■] and the zoom icon; it
// takes the mouse for closing, zooming, moving and resizing the window.
#pragma once

#include "tui/view.h"

namespace talvo::tui {

class Frame : public View {
  public:
    explicit Frame(const Rect& bounds);
    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    Palette getPalette() const override { return palettes::frame(); }
};

}  // namespace talvo::tui
