// A label for a control: its hot letter (Alt+letter, or the letter where the focused control
// takes no text) or a click focuses the control, and it lights up while the control has the
// focus.
#pragma once

#include <string>

#include "tui/static_text.h"

namespace talvo::tui {

class Label : public StaticText {
  public:
    Label(const Rect& bounds, std::string text, View* link);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::label(); }
    View* link() const { return link_; }
    bool lit() const { return light_; }

  private:
    void focusLink();
    View* link_;
    bool light_ = false;
};

}  // namespace talvo::tui
