#include "legends/text_fit.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr double kUnits = PANGO_SCALE;
// The one size text is laid out at, in user units: near the sizes the sheet prints, so that
// Pango's units (a 1024th of a user unit) stay far finer than any difference that shows.
constexpr double kReferenceSize = 4.0;
constexpr int kSearchSteps = 8;
// A wrapped size is pushed up only when that gains more than this share of it.
constexpr double kSizePrecision = 0.02;
// How far each step of the search for a wrapped size goes down, at least and at most.
constexpr double kSmallestStep = 0.97;
constexpr double kLargestStep = 0.8;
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
    : layout_(layout), font_(pango_font_description_new()), attributes_(pango_attr_list_new()) {
    pango_font_description_set_family(font_, family.c_str());
    pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font_, kReferenceSize * kUnits);
    // A word broken across lines gets no hyphen: legends are names and codes, not prose.
    pango_attr_list_insert(attributes_, pango_attr_insert_hyphens_new(FALSE));
}

TextFitter::~TextFitter() {
    pango_attr_list_unref(attributes_);
    pango_font_description_free(font_);
}

Rect TextFitter::inkAt(double size) {
    return inkAt(size, Wrapping{});
}

Rect TextFitter::inkAt(double size, const Wrapping& w) {
    const double factor = size / kReferenceSize;
    pango_layout_set_width(layout_, w.box ? pangoUnits(w.box->width / factor) : -1);
    // A negative height is a number of lines per paragraph: -1, one line.
    pango_layout_set_height(layout_, w.box && w.shorten && w.lines == TextLines::several
                                         ? pangoUnits(w.box->height / factor)
                                         : -1);
    pango_layout_set_wrap(layout_, w.breakWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    pango_layout_set_ellipsize(layout_, w.shorten ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return scaled(ink, factor);
}

double TextFitter::wrapEstimate(const Rect& box, double maxSize) {
    // The one-line layout at the reference size: its length, its line height and the height
    // of its ink. Text that already has line breaks starts at the largest size.
    if (pango_layout_get_line_count(layout_) != 1) return maxSize;
    PangoRectangle inkRect;
    PangoRectangle logicalRect;
    pango_layout_get_extents(layout_, &inkRect, &logicalRect);
    const Rect ink = scaled(inkRect, 1);
    const Rect logical = scaled(logicalRect, 1);
    // In n lines of equal length the text is n times narrower and n - 1 line heights taller;
    // greedy breaks make some lines longer, so no n lines fit at a larger size than this.
    double best = 0;
    for (int n = 2;; ++n) {
        const double byHeight = box.height / ((n - 1) * logical.height + ink.height);
        if (byHeight <= best) break;
        best = std::max(best, std::min(byHeight, n * box.width / ink.width));
    }
    return best * kReferenceSize;
}

double TextFitter::wrappedSize(const Rect& box, double from, double maxSize, double estimate,
                               bool breakWords, Rect& ink) {
    // Laying out wrapped text costs far more than one line, so the search starts where equal
    // lines would fill the box and steps down by what each try overshoots; a size that fits is
    // pushed up once as far as its lines leave room.
    const Wrapping wrap{&box, breakWords};
    double trial = std::max(from, std::min(maxSize, estimate));
    for (int i = 0; i < kSearchSteps; ++i) {
        const Rect trialInk = inkAt(trial, wrap);
        const double room = std::min(box.width / trialInk.width, box.height / trialInk.height);
        if (fitsIn(trialInk, box)) {
            ink = trialInk;
            const double up = std::min(maxSize, trial * room * kRoundingRoom);
            if (up > trial * (1 + kSizePrecision)) {
                const Rect upInk = inkAt(up, wrap);
                if (fitsIn(upInk, box)) {
                    ink = upInk;
                    return up;
                }
                inkAt(trial, wrap);
            }
            return trial;
        }
        if (trial <= from) break;
        trial = std::max(from, trial * std::clamp(room, kLargestStep, kSmallestStep));
    }
    return 0;
}

TextFit TextFitter::fit(const std::string& text, const Rect& box, double maxSize, double minSize,
                        TextAlign align, TextLines lines) {
    TextFit out;
    pango_layout_set_font_description(layout_, font_);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout_, attributes_);
    pango_layout_set_alignment(layout_, align == TextAlign::left    ? PANGO_ALIGN_LEFT
                                        : align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_CENTER);
    minSize = std::min(minSize, maxSize);

    // One line at the largest size, or scaled down to the box: a line scales exactly, so the
    // ink measured once tells the size at which it fits.
    double size = maxSize;
    const Rect whole = inkAt(size);
    if (whole.width <= 0 || whole.height <= 0 || text.empty()) return out;  // nothing shows
    Rect ink = whole;
    bool found = fitsIn(ink, box);
    double oneLine = 0;
    if (!found) {
        const double factor =
            std::min(box.width / ink.width, box.height / ink.height) * kRoundingRoom;
        if (maxSize * factor >= minSize) {
            oneLine = maxSize * factor;
            ink = {ink.x * factor, ink.y * factor, ink.width * factor, ink.height * factor};
        }
    }
    // Several lines, broken between words, when they allow a clearly larger size than one
    // line does; then one line; then, when one line is too small to read, lines broken inside
    // words too; and at last the text shortened at the smallest size, smaller still when even
    // that will not do.
    const bool several = lines == TextLines::several;
    const double worth = oneLine > 0 ? oneLine * kWrapGain : minSize;
    const double estimate = found || !several ? 0 : wrapEstimate(box, maxSize);
    bool wrapped = false;
    if (!found && several && worth <= maxSize) {
        size = wrappedSize(box, worth, maxSize, estimate, false, ink);
        found = wrapped = size > 0;
    }
    if (!found && oneLine > 0) {
        size = oneLine;
        found = true;
        if (pango_layout_get_width(layout_) >= 0) inkAt(size);  // back to one line
    }
    if (!found && several) {
        size = wrappedSize(box, minSize, maxSize, estimate, true, ink);
        found = wrapped = size > 0;
    }
    if (!found) {
        for (size = minSize; size >= kSmallestSize; size *= 0.8) {
            ink = inkAt(size, {&box, true, true, lines});
            if (fitsIn(ink, box)) {
                found = wrapped = true;
                break;
            }
        }
        if (!found) return out;
        out.shortened = pango_layout_is_ellipsized(layout_);
    }
    out.wrapped = pango_layout_get_line_count(layout_) > 1;
    place(out, box, size, ink, wrapped, align);
    return out;
}

void TextFitter::place(TextFit& out, const Rect& box, double size, const Rect& ink, bool wrapped,
                       TextAlign align) const {
    const Rect* wrapTo = wrapped ? &box : nullptr;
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
