/*
 * Lays out a sheet of key legends, draws it with cairo and Pango, and returns it as PDF, SVG or
 * PNG bytes. renderLegendSheet() gets the layout first, opens a surface for the format and scales
 * it so that one drawing unit is a millimetre; SheetPainter then draws the same page whatever the
 * format. The painter also fills the output with the font found and a record of each text drawn.
 * Errors come back as text in the output, with its bytes left unset.
 */
#include "legends/legend_sheet.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/strings.h"
#include "legends/text_fit.h"

namespace talvo {
namespace {

// A point is 1/72 inch and an inch 25.4 mm, so a page 210 mm wide is about 595.28 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kOutlineWidth = 0.2;  // mm
constexpr double kMarkWidth = 0.15;    // mm
constexpr double kOutlineGrey = 0.55;
constexpr double kFuncGrey = 0.2;
constexpr double kNoteGrey = 0.35;
// Text sizes in millimetres: the largest as a share of the pitch, and the smallest readable.
constexpr double kLowerShare = 0.25;
// At a 20 mm pitch this allows Func lines of up to 2.8 mm, and the main legend's share allows 5
// mm.
constexpr double kFuncShare = 0.14;
constexpr double kMinLowerSize = 1.4;
constexpr double kMinFuncSize = 1.1;
// A big cap's legend may be this much larger: it is the key a cashier looks for.
constexpr double kBigCapGain = 1.5;

// One deleter serves the three handle types. Each call drops one reference, so a surface still
// used by a context outlives its own handle.
struct CairoDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
template <class T>
using Owned = std::unique_ptr<T, CairoDeleter>;

// The closure is the std::string that collects the output. Cairo may deliver a file in many
// pieces, which are appended in the order they come.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string pitchText(double pitch) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", pitch);
    return buf;
}

// Draws onto one page whose user units are millimetres.
class SheetPainter {
  public:
    // The options and the output are kept by reference and must outlive the painter.
    SheetPainter(cairo_t* cr, const SheetOptions& options, SheetOutput& out)
        : cr_(cr), options_(options), out_(out), layout_(pango_cairo_create_layout(cr)) {
        cairo_font_options_t* fo = cairo_font_options_create();
        // Hinted metrics are rounded to device pixels, which would make text widths differ between
        // the PNG and the vector formats.
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        PangoContext* context = pango_layout_get_context(layout_.get());
        pango_cairo_context_set_font_options(context, fo);
        // Pango has taken its own copy of the options, so they can be freed here.
        cairo_font_options_destroy(fo);
        // A user unit is a millimetre: glyphs rounded to whole units would be far apart.
        pango_context_set_round_glyph_positions(context, FALSE);
        // The layout was created before its context was changed, so it has to be told to drop what
        // it worked out from the old settings.
        pango_layout_context_changed(layout_.get());
    }

    void paint(const KeyboardSetup& setup, const SheetLayout& sheet) {
        // One plain and one bold font for every text on the page, whatever its size.
        TextFitter plain(layout_.get(), options_.fontFamily);
        TextFitter bold(layout_.get(), options_.fontFamily, true);
        out_.fontUsed = plain.familyFound();
        // A new RGB24 image is all black, so without this fill the black legends of a PNG could
        // not be seen.
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        header(plain, bold, setup, sheet);
        marks(sheet);
        for (const LegendBox& b : sheet.boxes)
            key(plain, setup, sheet, b);
    }

  private:
    // Draws a text fitted to its area. Only a key's legend may wrap: the header's lines and the
    // Func lines beneath a legend each keep to one line.
    void text(TextFitter& fitter, const std::string& s, const Rect& area, const Rect& box,
              double maxSize, double minSize, double grey, TextAlign align = TextAlign::center,
              TextLines lines = TextLines::one) {
        // Absent legends and slots without room end here, so callers can pass them unchecked.
        // Neither these nor texts with no usable size get an entry in out_.texts.
        if (s.empty() || area.width <= 0 || area.height <= 0) return;
        const TextFit f = fitter.fit(s, area, maxSize, minSize, align, lines);
        if (f.size <= 0) return;
        cairo_set_source_rgb(cr_, grey, grey, grey);
        fitter.show(cr_, f);
        out_.texts.push_back({s, area, f.ink, box, f.size});
    }

    void header(TextFitter& plain, TextFitter& bold, const KeyboardSetup& setup,
                const SheetLayout& sheet) {
        const Rect& h = sheet.header;
        // The title and the date share the top row, 72 % and 28 % of the width: 144 and 56 mm of a
        // 200 mm header. Their areas meet but do not overlap.
        const Rect title{h.x, h.y, h.width * 0.72, 6.5};
        const Rect date{h.x + h.width * 0.72, h.y, h.width * 0.28, 6.5};
        text(bold, options_.setupName, title, h, 5.0, 2.0, 0, TextAlign::left);
        text(plain, options_.date, date, h, 4.0, 2.0, 0, TextAlign::right);
        const KeyboardType type = setup.options.keyboardType;
        const std::string line = "Keyboard type " + intToStr(typeNumber(type)) + " " +
                                 std::string(keyboardTypeTraits(type).name) +
                                 "  \u00B7  key pitch " + pitchText(sheet.pitch) +
                                 " mm  \u00B7  print at actual size (100 %)";
        // The rows are placed by hand: the title ends at 6.5 mm, this line runs from 7.5 to 11.5
        // and the note from 12 to 15.5. Making one taller means moving those below it.
        text(plain, line, {h.x, h.y + 7.5, h.width, 4.0}, h, 3.2, 1.5, 0, TextAlign::left);
        std::string note =
            "In each box: the key alone, large; beneath it the key with Func1, then with Func2";
        if (!options_.labelsName.empty())
            note += " (or the legend " + options_.labelsName + " gives)";
        text(plain, note + ". Cut along the marks.", {h.x, h.y + 12.0, h.width, 3.5}, h, 2.6, 1.2,
             kNoteGrey, TextAlign::left);
    }

    void marks(const SheetLayout& sheet) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, kMarkWidth);
        for (const CutMark& m : sheet.cutMarks) {
            cairo_move_to(cr_, m.x1, m.y1);
            cairo_line_to(cr_, m.x2, m.y2);
        }
        // The marks form one path and are stroked together; each move_to starts a separate piece,
        // so no line joins one mark to the next.
        cairo_stroke(cr_);
    }

    void key(TextFitter& fitter, const KeyboardSetup& setup, const SheetLayout& sheet,
             const LegendBox& b) {
        cairo_set_source_rgb(cr_, kOutlineGrey, kOutlineGrey, kOutlineGrey);
        cairo_set_line_width(cr_, kOutlineWidth);
        // The outline inside the box, so that its ink stays in the box too.
        const double in = kOutlineWidth / 2;
        // The stroke is centred on its path, so the path is inset by half the line width: a 19 mm
        // box gets an 18.8 mm rectangle whose ink ends at the box's edge.
        cairo_rectangle(cr_, b.box.x + in, b.box.y + in, b.box.width - 2 * in,
                        b.box.height - 2 * in);
        cairo_stroke(cr_);
        // A label replaces the derived legend as a whole. If it has no Func lines, the key's own
        // are not filled in, and an empty label leaves the box empty.
        const auto label = options_.labels.find(keyNumber(b.row, b.column));
        const KeyLegend legend =
            label != options_.labels.end()
                ? label->second
                : keyLegend(setup.keyAt(b.row, b.column), setup.options.language);
        // The slots depend on whether there are Func lines, so the legend must be chosen first.
        const LegendSlots slots = legendSlots(b.box, sheet.pitch, legend.hasFuncLines());
        const double pitch = sheet.pitch;
        // Only a cap spanning several rows and several columns counts as big. At a 20 mm pitch its
        // legend may reach 7.5 mm instead of 5; a cap two cells wide and one high keeps 5.
        const bool big = b.span.rows > 1 && b.span.columns > 1;
        text(fitter, legend.lower, slots.lower, b.box,
             pitch * kLowerShare * (big ? kBigCapGain : 1), kMinLowerSize, 0, TextAlign::center,
             TextLines::several);
        text(fitter, legend.func1, slots.func1, b.box, pitch * kFuncShare, kMinFuncSize, kFuncGrey);
        text(fitter, legend.func2, slots.func2, b.box, pitch * kFuncShare, kMinFuncSize, kFuncGrey);
    }

    cairo_t* cr_;
    const SheetOptions& options_;
    SheetOutput& out_;
    Owned<PangoLayout> layout_;
};

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The cast to unsigned char above matters where char is signed: std::tolower is undefined for
    // negative values other than EOF.
    return out;
}

}  // namespace

// Only what follows the last dot counts, in any case: "shop.v2.PDF" is a PDF. A name without a
// dot, or ending in one, gives no format.
std::optional<SheetFormat> sheetFormatForName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string ext = lowerAscii(fileName.substr(dot + 1));
    if (ext == "pdf") return SheetFormat::pdf;
    if (ext == "svg") return SheetFormat::svg;
    if (ext == "png") return SheetFormat::png;
    return std::nullopt;
}

SheetOutput renderLegendSheet(const KeyboardSetup& setup, const SheetOptions& options,
                              SheetFormat format) {
    SheetOutput out;
    const SheetLayout sheet = sheetLayout(setup, options.paper, options.pitch);
    if (!sheet.error.empty()) {
        out.error = sheet.error;
        return out;
    }
    const double widthPt = sheet.pageWidth * kPointsPerMm;
    const double heightPt = sheet.pageHeight * kPointsPerMm;
    // Declared before the surface so that it is destroyed after it: on an early return, destroying
    // the surface can still write to this string through appendBytes.
    std::string bytes;
    Owned<cairo_surface_t> surface;
    double scale = kPointsPerMm;
    switch (format) {
        case SheetFormat::pdf:
            surface.reset(
                cairo_pdf_surface_create_for_stream(appendBytes, &bytes, widthPt, heightPt));
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                           ("Key legends: " + options.setupName).c_str());
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kbdtool");
            if (!options.createdTime.empty()) {
                cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                               options.createdTime.c_str());
            }
            break;
        case SheetFormat::svg:
            // Drawn in millimetres and marked as such, so that the page prints at its size.
            surface.reset(cairo_svg_surface_create_for_stream(appendBytes, &bytes, sheet.pageWidth,
                                                              sheet.pageHeight));
            cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
            scale = 1;
            break;
        case SheetFormat::png: {
            const double dpi = options.pngDpi;
            scale = dpi / 25.4;
            // Pixels are whole, so the size is rounded: 210 by 297 mm at 300 dpi gives 2480 by
            // 3508.
            const int w = static_cast<int>(std::lround(sheet.pageWidth / 25.4 * dpi));
            const int h = static_cast<int>(std::lround(sheet.pageHeight / 25.4 * dpi));
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
            break;
        }
    }
    // Cairo reports a failed creation through the surface's status, not a null pointer, and calls
    // on a failed surface do nothing. One check after the switch therefore covers the three
    // formats.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        out.error = std::string("cannot start the page: ") +
                    cairo_status_to_string(cairo_surface_status(surface.get()));
        return out;
    }
    {
        // This block ends the painter and the context before the surface is finished below.
        Owned<cairo_t> cr(cairo_create(surface.get()));
        // The scale must be set before the painter is built, because its Pango layout takes up the
        // context's transformation when created.
        cairo_scale(cr.get(), scale, scale);
        SheetPainter painter(cr.get(), options, out);
        painter.paint(setup, sheet);
        cairo_show_page(cr.get());
        // A cairo context keeps its first error and ignores later drawing, so one check covers the
        // whole page.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            out.error =
                std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr.get()));
            return out;
        }
    }
    // An image surface has no stream of its own, so its pixels are encoded here, while the surface
    // is still open. PDF and SVG write through the stream given at creation.
    if (format == SheetFormat::png) {
        cairo_surface_flush(surface.get());
        cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes);
    }
    // Finishing writes out what a PDF or SVG still holds back. The status check and the move of
    // the bytes must follow it, or the file could lack its end.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        out.error = std::string("cannot write the page: ") +
                    cairo_status_to_string(cairo_surface_status(surface.get()));
        return out;
    }
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace talvo
