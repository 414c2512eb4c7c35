#include "legends/text_fit.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr double kUnits = PANGO_SCALE;
constexpr int kSearchSteps = 8;
constexpr double kSmallestSize = 0.2;
// How much larger a size several lines must allow before they are preferred to one line.
constexpr double kWrapGain = 1.2;

Rect fromPango(const PangoRectangle& r) {
    return {r.x / kUnits, r.y / kUnits, r.width / kUnits, r.height / kUnits};
}

bool fitsIn(const Rect& ink, const Rect& box) {
    return ink.width <= box.width && ink.height <= box.height;
}

}  // namespace

TextFitter::TextFitter(PangoLayout* layout, const std::string& family, bool bold)
    : layout_(layout), font_(pango_font_description_new()) {
    pango_font_description_set_family(font_, family.c_str());
    pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
}

TextFitter::~TextFitter() {
    pango_font_description_free(font_);
}

Rect TextFitter::inkAt(double size) {
    pango_font_description_set_absolute_size(font_, size * kUnits);
    pango_layout_set_font_description(layout_, font_);
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return fromPango(ink);
}

void TextFitter::setWrapping(const Rect* box, bool ellipsize) {
    pango_layout_set_width(layout_, box ? static_cast<int>(box->width * kUnits) : -1);
    pango_layout_set_height(layout_,
                            ellipsize && box ? static_cast<int>(box->height * kUnits) : -1);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout_, ellipsize ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

TextFit TextFitter::fit(const std::string& text, const Rect& box, double maxSize, double minSize,
                        TextAlign align) {
    TextFit out;
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    pango_layout_set_alignment(layout_, align == TextAlign::left    ? PANGO_ALIGN_LEFT
                                        : align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_CENTER);
    minSize = std::min(minSize, maxSize);

    // One line at the largest size, or scaled down to the box (unhinted ink grows with the size).
    setWrapping(nullptr, false);
    double size = maxSize;
    Rect ink = inkAt(size);
    if (ink.width <= 0 || ink.height <= 0 || text.empty()) return out;  // nothing shows
    bool found = fitsIn(ink, box);
    double oneLine = 0;
    if (!found) {
        size = maxSize * std::min(box.width / ink.width, box.height / ink.height);
        for (int i = 0; i < kSearchSteps && size >= minSize && oneLine == 0; ++i) {
            if (fitsIn(inkAt(size), box)) {
                oneLine = size;
            } else {
                size *= 0.97;
            }
        }
    }
    // Several lines, when they allow a clearly larger size than one line does: the largest
    // size that fits, between the one-line size (or the smallest) and the largest.
    if (!found) {
        setWrapping(&box, false);
        double lo = std::max(minSize, oneLine);
        if (fitsIn(inkAt(lo), box)) {
            double hi = maxSize;
            for (int i = 0; i < kSearchSteps; ++i) {
                const double mid = (lo + hi) / 2;
                (fitsIn(inkAt(mid), box) ? lo : hi) = mid;
            }
            if (oneLine == 0 || lo > oneLine * kWrapGain) {
                size = lo;
                found = true;
            }
        }
        if (!found && oneLine > 0) {
            setWrapping(nullptr, false);
            size = oneLine;
            found = true;
        }
        if (found) {
            ink = inkAt(size);
            out.wrapped = pango_layout_get_line_count(layout_) > 1;
        }
    }
    // Shortened at the smallest size, and smaller still when even that will not do.
    if (!found) {
        setWrapping(&box, true);
        for (size = minSize; size >= kSmallestSize; size *= 0.8) {
            ink = inkAt(size);
            if (fitsIn(ink, box)) {
                found = true;
                break;
            }
        }
        if (!found) return out;
        out.wrapped = pango_layout_get_line_count(layout_) > 1;
        out.shortened = pango_layout_is_ellipsized(layout_);
    }

    // The logical box in the middle of `box` keeps neighbouring baselines in line; where that
    // would let ink out (a glyph reaching past its line), the ink itself goes in the middle.
    PangoRectangle logicalRect;
    pango_layout_get_extents(layout_, nullptr, &logicalRect);
    const Rect logical = fromPango(logicalRect);
    const double width = pango_layout_get_width(layout_) < 0 ? logical.width : box.width;
    double x = align == TextAlign::left    ? box.x
               : align == TextAlign::right ? box.right() - width
                                           : box.x + (box.width - width) / 2;
    if (pango_layout_get_width(layout_) < 0) x -= logical.x;
    double y = box.y + (box.height - logical.height) / 2 - logical.y;
    Rect placed{x + ink.x, y + ink.y, ink.width, ink.height};
    if (!box.contains(placed)) {
        if (placed.x < box.x || placed.right() > box.right()) {
            x = box.x + (box.width - ink.width) / 2 - ink.x;
        }
        if (placed.y < box.y || placed.bottom() > box.bottom()) {
            y = box.y + (box.height - ink.height) / 2 - ink.y;
        }
        placed = {x + ink.x, y + ink.y, ink.width, ink.height};
    }
    out.size = size;
    out.x = x;
    out.y = y;
    out.ink = placed;
    return out;
}

}  // namespace talvo
