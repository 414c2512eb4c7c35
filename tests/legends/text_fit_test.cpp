/*
 * Fits texts into boxes with TextFitter and measures the outcome again on the Pango layout that
 * the fitter leaves behind. The fixture owns the layout and hands it to a fitter in each test;
 * inkNow() then turns its extents into sheet units with the scale and position of the returned
 * fit. That makes two independent views of the ink, the reported and the measured one. A
 * measurement belongs to the latest fit only, since each fit reuses the same layout.
 */
#include "legends/text_fit.h"

#include <cairo.h>

#include <gtest/gtest.h>

namespace talvo {
namespace {

constexpr double kEps = 1e-6;

// A layout on a recording surface, in the units the sheet uses (millimetres, unhinted).
class FitTest : public ::testing::Test {
  protected:
    FitTest()
        : surface_(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)),
          cr_(cairo_create(surface_)),
          layout_(pango_cairo_create_layout(cr_)) {
        // Hinting would round glyph metrics to whole units, and a unit is a millimetre here, far
        // too coarse for text a few units high. Rounded glyph positions, switched off below, would
        // do the same harm.
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout_), fo);
        pango_context_set_round_glyph_positions(pango_layout_get_context(layout_), FALSE);
        cairo_font_options_destroy(fo);
        // A layout caches its measurements and does not notice changed font options by itself, so
        // it has to be told.
        pango_layout_context_changed(layout_);
    }
    ~FitTest() override {
        g_object_unref(layout_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    // The ink of the layout as it is left, placed where the fit says.
    Rect inkNow(const TextFit& f) const {
        PangoRectangle ink;
        pango_layout_get_extents(layout_, &ink, nullptr);
        // Pango measures in 1/PANGO_SCALE of a unit, and the fit draws the layout scaled. With a
        // scale of 0.5, an ink width of 2 * PANGO_SCALE comes out as 1 mm.
        const double k = f.scale / PANGO_SCALE;
        return {f.x + ink.x * k, f.y + ink.y * k, ink.width * k, ink.height * k};
    }

    // Keep this order: members are initialised as declared, and the context needs the surface as
    // the layout needs the context.
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoLayout* layout_;
};

bool inside(const Rect& ink, const Rect& box) {
    return ink.x >= box.x - kEps && ink.y >= box.y - kEps && ink.right() <= box.right() + kEps &&
           ink.bottom() <= box.bottom() + kEps;
}

TEST_F(FitTest, InkStaysInsideItsBox) {
    struct Case {
        const char* text;
        Rect box;
        bool atLargest;  // fits at the largest size as it is
        bool wrapped;
        bool shortened;
        TextLines lines = TextLines::several;
    };
    const Rect cell{0, 0, 15.05, 7.5};
    const Rect line{5, 40, 15.05, 3.76};
    const Case cases[] = {
        {"F1", cell, true, false, false},
        {"<#>", cell, true, false, false},
        {"Enter", cell, true, false, false},
        {"gjpqy\xC3\x84\xC3\x89", cell, false, false, false},  // descenders and capitals with marks
        {"\xE2\x97\x84\xE2\x94\x80\xE2\x94\x98 \xE2\x86\x91\xE2\x86\x93 \xE2\x88\x99\xE2\x96\xBA",
         cell, false, true, false},  // ◄─┘ ↑↓ ∙►: glyphs of code page 437
        // Lines break between words; a word is broken only when one line is too small to read.
        {"WWWWWWWWWWWW", cell, false, false, false},
        {"Tacos al pastor 4.50", cell, false, true, false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ", cell, false, true, false},
        {"[F1]201[Enter]", line, false, false, false},
        {"[F1]1234567890123456789012345678901234567890123[Enter]", line, false, true, false},
        {"[F1]123456789012345678901234567890123456789012345678901234567890",
         {5, 40, 15.05, 2.0},
         false,
         false,
         true},
        {"|", {0, 0, 0.3, 7.5}, false, false, false},
        // Kept to one line: shrunk, then shortened on that line.
        {"[F1]1234567890123456789012345678901234567890123[Enter]", line, false, false, true,
         TextLines::one},
        {"Tacos al pastor", line, false, false, false, TextLines::one},
    };
    // One fitter serves all cases, so wrapping or shortening left over from one text would show up
    // in the next.
    TextFitter fitter(layout_, "DejaVu Sans");
    const double largest = 4.76;
    for (const Case& c : cases) {
        const TextFit f = fitter.fit(c.text, c.box, largest, 1.1, TextAlign::center, c.lines);
        ASSERT_GT(f.size, 0) << c.text;
        EXPECT_LE(f.size, largest) << c.text;
        // An exact comparison: a text that fits at once must get the largest size itself, not a
        // value close to it.
        EXPECT_EQ(f.size == largest, c.atLargest) << c.text;
        EXPECT_EQ(f.wrapped, c.wrapped) << c.text;
        EXPECT_EQ(f.shortened, c.shortened) << c.text;
        EXPECT_TRUE(inside(inkNow(f), c.box)) << c.text;
        EXPECT_TRUE(inside(f.ink, c.box)) << c.text;
        EXPECT_NEAR(f.ink.width, inkNow(f).width, kEps) << c.text;
        // Wrapping is checked on the layout too, so the flag cannot disagree with the lines that
        // would be drawn.
        EXPECT_EQ(pango_layout_get_line_count(layout_) > 1, c.wrapped) << c.text;
        // The smallest size of 1.1 is checked for texts that kept all their characters.
        if (!c.shortened) {
            EXPECT_GE(f.size, 1.1) << c.text;
        }
    }
}

TEST_F(FitTest, AlignmentAndNothingToDraw) {
    TextFitter fitter(layout_, "DejaVu Sans", true);
    const Rect box{10, 10, 100, 6};
    const TextFit left = fitter.fit("SHOP.KBD", box, 5, 2, TextAlign::left);
    const TextFit right = fitter.fit("SHOP.KBD", box, 5, 2, TextAlign::right);
    const TextFit middle = fitter.fit("SHOP.KBD", box, 5, 2, TextAlign::center);
    // The glyphs bring some blank space of their own, so the ink need not touch the edge; within 1
    // mm in a box 100 mm wide still tells the three alignments apart.
    EXPECT_LT(left.ink.x - box.x, 1.0);
    EXPECT_LT(box.right() - right.ink.right(), 1.0);
    EXPECT_NEAR(middle.ink.x - box.x, box.right() - middle.ink.right(), 0.5);
    // A size of zero means there is nothing to draw: for an empty text, for blanks alone, and for
    // a box too small for any size.
    EXPECT_EQ(fitter.fit("", box, 5, 2).size, 0);
    EXPECT_EQ(fitter.fit("   ", box, 5, 2).size, 0);
    EXPECT_EQ(fitter.fit("x", {0, 0, 0.001, 0.001}, 5, 2).size, 0);  // no room at all
}

}  // namespace
}  // namespace talvo
