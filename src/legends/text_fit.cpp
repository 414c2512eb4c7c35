#include "legends/text_fit.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr double kUnits = PANGO_SCALE;
// The one size text is laid out at, in user units: near the sizes the sheet prints, so that
// Pango's units (a 1024th of a user unit) stay far finer than any difference that shows.
constexpr double kReferenceSize = 4.0;
constexpr int kSearchSteps = 8;
constexpr double kSmallestSize = 0.2;
// How much larger a size several lines must allow before they are preferred to one line.
constexpr double kWrapGain = 1.2;
// A size worked out from the measured ink is taken a little smaller, so that rounding in the
// layout never lets the ink out.
constexpr double kRoundingRoom = 0.999;

Rect scaled(const PangoRectangle& r, double factor) {
    return {r.x / kUnits * factor, r.y / kUnits * factor, r.width / kUnits * factor,
            r.height / kUnits * factor};
}

bool fitsIn(const Rect& ink, const Rect& box) {
    return ink.width <= box.width && ink.height <= box.height;
}

int pangoUnits(double v) {
    return static_cast<int>(v * kUnits);
}

}  // namespace

TextFitter::TextFitter(PangoLayout* layout, const std::string& family, bool bold)
    : layout_(layout), font_(pango_font_description_new()) {
    pango_font_description_set_family(font_, family.c_str());
    pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font_, kReferenceSize * kUnits);
}

TextFitter::~TextFitter() {
    pango_font_description_free(font_);
}

Rect TextFitter::inkAt(double size, const Rect* box, bool ellipsize) {
    const double factor = size / kReferenceSize;
    pango_layout_set_width(layout_, box ? pangoUnits(box->width / factor) : -1);
    pango_layout_set_height(layout_, box && ellipsize ? pangoUnits(box->height / factor) : -1);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout_, ellipsize ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return scaled(ink, factor);
}

TextFit TextFitter::fit(const std::string& text, const Rect& box, double maxSize, double minSize,
                        TextAlign align) {
    TextFit out;
    pango_layout_set_font_description(layout_, font_);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    pango_layout_set_alignment(layout_, align == TextAlign::left    ? PANGO_ALIGN_LEFT
                                        : align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_CENTER);
    minSize = std::min(minSize, maxSize);

    // One line at the largest size, or scaled down to the box.
    double size = maxSize;
    Rect ink = inkAt(size);
    if (ink.width <= 0 || ink.height <= 0 || text.empty()) return out;  // nothing shows
    bool found = fitsIn(ink, box);
    double oneLine = 0;
    if (!found) {
        const double scaledDown =
            maxSize * std::min(box.width / ink.width, box.height / ink.height) * kRoundingRoom;
        if (scaledDown >= minSize && fitsIn(inkAt(scaledDown), box)) oneLine = scaledDown;
    }
    // Several lines, when they allow a clearly larger size than one line does: the largest
    // size that fits, between the one-line size (or the smallest) and the largest.
    const Rect* wrapTo = nullptr;
    if (!found) {
        double lo = std::max(minSize, oneLine);
        if (fitsIn(inkAt(lo, &box), box)) {
            double hi = maxSize;
            for (int i = 0; i < kSearchSteps; ++i) {
                const double mid = (lo + hi) / 2;
                (fitsIn(inkAt(mid, &box), box) ? lo : hi) = mid;
            }
            if (oneLine == 0 || lo > oneLine * kWrapGain) {
                size = lo;
                wrapTo = &box;
                found = true;
            }
        }
        if (!found && oneLine > 0) {
            size = oneLine;
            found = true;
        }
        if (found) {
            ink = inkAt(size, wrapTo);
            out.wrapped = pango_layout_get_line_count(layout_) > 1;
        }
    }
    // Shortened at the smallest size, and smaller still when even that will not do.
    if (!found) {
        wrapTo = &box;
        for (size = minSize; size >= kSmallestSize; size *= 0.8) {
            ink = inkAt(size, wrapTo, true);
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
    const double factor = size / kReferenceSize;
    PangoRectangle logicalRect;
    pango_layout_get_extents(layout_, nullptr, &logicalRect);
    const Rect logical = scaled(logicalRect, factor);
    const double width = wrapTo ? box.width : logical.width;
    double x = align == TextAlign::left    ? box.x
               : align == TextAlign::right ? box.right() - width
                                           : box.x + (box.width - width) / 2;
    if (!wrapTo) x -= logical.x;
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
    out.scale = factor;
    out.ink = placed;
    return out;
}

std::string TextFitter::familyFound() {
    // The font of a laid-out letter: asking the font map for a font outside a layout would
    // look up a font set of its own.
    pango_layout_set_font_description(layout_, font_);
    pango_layout_set_text(layout_, "x", 1);
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    if (!line || !line->runs) return {};
    const auto* run = static_cast<const PangoLayoutRun*>(line->runs->data);
    PangoFontDescription* got = pango_font_describe(run->item->analysis.font);
    const char* family = pango_font_description_get_family(got);
    std::string out = family ? family : "";
    pango_font_description_free(got);
    return out;
}

void TextFitter::show(cairo_t* cr, const TextFit& fit) const {
    cairo_save(cr);
    cairo_translate(cr, fit.x, fit.y);
    cairo_scale(cr, fit.scale, fit.scale);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

}  // namespace talvo
