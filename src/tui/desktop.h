// The desktop between the menu bar and the status line: a background of ░ and the windows,
// with commands to go to the next window and to tile or cascade them.
#pragma once

#include "tui/group.h"

namespace talvo::tui {

class Background : public View {
  public:
    Background(const Rect& bounds, std::uint8_t pattern);
    void draw() override;
    Palette getPalette() const override { return palettes::background(); }

  private:
    std::uint8_t pattern_;
};

class Desktop : public Group {
  public:
    explicit Desktop(const Rect& bounds);
    Background* background() const { return background_; }
    void handleEvent(Event& event) override;
    void tile(const Rect& area);
    void cascade(const Rect& area);

  private:
    Background* background_;
};

}  // namespace talvo::tui
