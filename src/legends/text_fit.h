// Fitting a line of text into a box with Pango: the largest size at which its ink stays inside,
// wrapping when one line will not do, shortened with an ellipsis only below the smallest
// readable size. Sizes and boxes are in the layout's user units (the sheet uses millimetres).
#pragma once

#include <string>

#include <pango/pangocairo.h>

#include "legends/sheet_geometry.h"

namespace talvo {

enum class TextAlign { left, center, right };

struct TextFit {
    double size = 0;  // font size; 0 when there is nothing to draw
    double x = 0;     // where the layout's origin goes
    double y = 0;
    Rect ink;                // the ink there
    bool wrapped = false;    // on more than one line
    bool shortened = false;  // cut with an ellipsis
};

// Fits texts with one layout and one font family (bold or not); the layout is left holding the
// last fitted text, ready to be drawn at (x, y).
class TextFitter {
  public:
    TextFitter(PangoLayout* layout, const std::string& family, bool bold = false);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    // `text` is UTF-8. The size goes no higher than maxSize; below minSize the text is
    // shortened, and only if even that will not fit is it made smaller still.
    TextFit fit(const std::string& text, const Rect& box, double maxSize, double minSize,
                TextAlign align = TextAlign::center);

    PangoLayout* layout() const { return layout_; }

  private:
    Rect inkAt(double size);
    void setWrapping(const Rect* box, bool ellipsize);

    PangoLayout* layout_;
    PangoFontDescription* font_;
};

}  // namespace talvo
