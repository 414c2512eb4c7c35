// Fitting a line of text into a box with Pango: the largest size at which its ink stays inside,
// wrapping when one line will not do, shortened with an ellipsis only below the smallest
// readable size. Sizes and boxes are in the layout's user units (the sheet uses millimetres).
//
// Text is laid out at one reference size only and scaled to the size wanted: unhinted outlines
// scale exactly, and a wrap at size s in a box of width w is the wrap at the reference size in
// a box of width w times reference / s. So one font serves every size, and Pango looks up a
// font set (a fontconfig match and sort, with their threads) once per family and weight
// instead of once for every size tried.
#pragma once

#include <string>

#include <pango/pangocairo.h>

#include "legends/sheet_geometry.h"

namespace talvo {

enum class TextAlign { left, center, right };

// Whether a text may wrap onto several lines, or stays on one (shortened, when it must be, on
// that line).
enum class TextLines { several, one };

struct TextFit {
    double size = 0;  // font size; 0 when there is nothing to draw
    double x = 0;     // where the layout's origin goes
    double y = 0;
    double scale = 1;        // from the layout's reference size to `size`
    Rect ink;                // the ink there
    bool wrapped = false;    // on more than one line
    bool shortened = false;  // cut with an ellipsis
};

// Fits texts with one layout and one font family (bold or not); the layout is left holding the
// last fitted text, ready to be drawn with show().
class TextFitter {
  public:
    TextFitter(PangoLayout* layout, const std::string& family, bool bold = false);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    // `text` is UTF-8. The size goes no higher than maxSize; below minSize the text is
    // shortened, and only if even that will not fit is it made smaller still.
    TextFit fit(const std::string& text, const Rect& box, double maxSize, double minSize,
                TextAlign align = TextAlign::center, TextLines lines = TextLines::several);

    // Draws the layout as the last fit() placed it.
    void show(cairo_t* cr, const TextFit& fit) const;

    // The family the font map gives for this fitter's font (another when it has not this one).
    std::string familyFound();

    PangoLayout* layout() const { return layout_; }

  private:
    struct Wrapping {
        const Rect* box = nullptr;  // the lines wrap to its width; none: one line
        bool breakWords = false;    // words longer than a line are broken too
        bool shorten = false;       // cut with an ellipsis, to the box's height or to one line
        TextLines lines = TextLines::several;
    };
    // The ink of the text at `size`, on one line or wrapped.
    Rect inkAt(double size);
    Rect inkAt(double size, const Wrapping& wrapping);
    // Where the search for a wrapped size starts, from the one-line layout the layout holds.
    double wrapEstimate(const Rect& box, double maxSize);
    // The largest size from `from` up to maxSize at which the text wrapped to `box` fits, with
    // its ink, searched from `estimate`; 0 when it does not fit at `from`. The layout is left
    // holding it.
    double wrappedSize(const Rect& box, double from, double maxSize, double estimate,
                       bool breakWords, Rect& ink);
    // Where the text the layout holds at `size`, with `ink`, goes in `box`, aligned so.
    void place(TextFit& out, const Rect& box, double size, const Rect& ink, bool wrapped,
               TextAlign align) const;

    PangoLayout* layout_;
    PangoFontDescription* font_;
    PangoAttrList* attributes_;
};

}  // namespace talvo
