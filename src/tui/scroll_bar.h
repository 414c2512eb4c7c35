// A scroll bar, vertical (▲ ▒ ■ ▼) or horizontal (◄ ▒ ■ ►) by its shape: a value between min and
// max that arrows, page areas and the dragged indicator change; the owner is told by broadcast.
#pragma once

#include "tui/view.h"

namespace talvo::tui {

class ScrollBar : public View {
  public:
    explicit ScrollBar(const Rect& bounds);

    int value = 0, minValue = 0, maxValue = 0, pageStep = 1, arrowStep = 1;

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::scrollBar(); }
    void setParams(int aValue, int aMin, int aMax, int aPageStep, int aArrowStep);
    void setValue(int aValue) { setParams(aValue, minValue, maxValue, pageStep, arrowStep); }
    void setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pageStep, arrowStep); }
    bool vertical() const { return size().x == 1; }

  private:
    int length() const { return (vertical() ? size().y : size().x) - 2; }
    int indicatorPos() const;
};

}  // namespace talvo::tui
