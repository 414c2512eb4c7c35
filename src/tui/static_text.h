// Fixed text over several lines: words wrap at the view's width, a byte 13 or a line feed
// breaks the line, and a line that begins with the byte 3 is centred.
#pragma once

#include <string>
#include <vector>

#include "tui/view.h"

namespace talvo::tui {

class StaticText : public View {
  public:
    StaticText(const Rect& bounds, std::string text);

    void draw() override;
    Palette getPalette() const override { return palettes::staticText(); }
    virtual std::string getText() const { return text_; }
    void setText(std::string text);

  protected:
    std::string text_;
};

struct TextLine {
    std::string text;
    bool centred = false;
};
// The lines a text shows in `width` columns.
std::vector<TextLine> layoutText(std::string_view text, int width);

}  // namespace talvo::tui
