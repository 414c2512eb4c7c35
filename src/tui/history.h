// The history button beside such a line (▐↓▌, or Down in the line) opens
// the list and puts the chosen text into the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/input_line.h"
#include "tui/view.h"

namespace talvo::tui {

class History : public View {
  public:
    History(const Rect& bounds, InputLine* link, std::uint16_t historyId);
    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::history(); }

  private:
    void open();
    InputLine* link_;
    std::uint16_t id_;
};

}  // namespace talvo::tui
