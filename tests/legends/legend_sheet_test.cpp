/*
 * Renders a crowded keyboard setup as PDF, SVG and PNG and checks it from two sides: the list of
 * placed texts returned beside the bytes, and the bytes themselves as read back by pdfinfo, Expat
 * and cairo. crowdedSetup() supplies the keys and options() the fixed sheet settings, and a test
 * overrides the few fields it is about. Tests that need the place of a box compute it again with
 * sheetLayout(), so setup, paper and pitch must be those of the rendered sheet. Lengths are
 * millimetres from the top left corner of the page.
 */
#include "legends/legend_sheet.h"

#include <cairo.h>
#include <expat.h>

#include <cstring>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

constexpr double kEps = 1e-6;

// Compares edges with a tolerance of kEps, so rounding in the placement does not fail a text that
// touches its box. With a right edge at 10, ink ending at 10.0000005 passes and ink ending at
// 10.00001 does not.
bool inside(const Rect& ink, const Rect& box) {
    return ink.x >= box.x - kEps && ink.y >= box.y - kEps && ink.right() <= box.right() + kEps &&
           ink.bottom() <= box.bottom() + kEps;
}

// A type-5 setup with caps of every shape and legends of every kind: long, short, macros,
// glyphs of code page 437, blanks.
KeyboardSetup crowdedSetup() {
    KeyboardSetup s;
    s.newSetup();
    // Shape bytes join caps on this type; on a type such as preh the same bytes are ignored and
    // the big, tall and wide boxes would disappear from the tests.
    s.options.keyboardType = KeyboardType::cherry;
    const std::string sixty(60, 'W');
    for (int n = 1; n <= kKeyCount; ++n) {
        KeyEntry& k = s.key(n);
        // The remainder picks the kind of legend, and the counts expected in the tests rest on it:
        // 84 keys give 14 keys for each remainder, less those hidden under a joined cap.
        switch (n % 6) {
            case 0:
                // Remainder 0 leaves n % 12 at 0 or 6, so these keys read F1 (key 12) or F7 (key
                // 6).
                k.lower() = keyToken("F" + std::to_string(n % 12 + 1));
                break;
            case 1:
                k.lower() = keyToken("Pad \x11\xC4\xD9");
                k.level(KeyLevel::func1) = sixty;
                // The literal is split because a hex escape takes in every hex digit after it:
                // written in one piece, \xF9 and the 2 would become a single escape too large for
                // a char.
                k.level(KeyLevel::func2) = keyToken("AltF4") +
                                           "1\xF9"
                                           "2\xF9";
                break;
            case 2:
                k.lower() = sixty;
                break;
            case 3:
                k.lower() = keyToken("PrtScr");
                k.level(KeyLevel::func2) = keyToken("\x18");
                break;
            case 4:
                k.lower() = "   ";
                k.level(KeyLevel::func1) = keyToken("gjpq");
                break;
            default:
                break;  // empty
        }
    }
    // Every cell of a joined cap carries its own byte, and the bytes must agree. The big cap takes
    // keys 15, 16, 27 and 28, the tall one 61 and 73, the wide one 11 and 12. The top left key
    // gives the legend and the others print nothing.
    s.keyAt(2, 3).shape = 0x0C, s.keyAt(2, 4).shape = 0x14;
    s.keyAt(3, 3).shape = 0x28, s.keyAt(3, 4).shape = 0x30;
    s.keyAt(6, 1).shape = 0x04, s.keyAt(7, 1).shape = 0x20;
    s.keyAt(1, 11).shape = 0x08, s.keyAt(1, 12).shape = 0x10;
    return s;
}

// Date and creation time are fixed strings, so the tests can look for the exact date text on the
// page. The pitch and the PNG resolution keep their defaults unless a test sets them.
SheetOptions options(Paper paper = Paper::a4) {
    SheetOptions o;
    o.paper = paper;
    o.setupName = "SHOP.KBD";
    o.date = "2024-05-31";
    o.createdTime = "2024-05-31T12:00:00Z";
    return o;
}

TEST(LegendSheet, NoLegendLeavesItsBox) {
    const KeyboardSetup s = crowdedSetup();
    const SheetOutput out = renderLegendSheet(s, options(), SheetFormat::pdf);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.fontUsed, "DejaVu Sans");
    int legends = 0;
    for (const PlacedText& t : out.texts) {
        EXPECT_TRUE(inside(t.ink, t.area)) << t.text;
        EXPECT_TRUE(inside(t.ink, t.box)) << t.text;
        EXPECT_TRUE(t.box.contains(t.area)) << t.text;
        // The UTF-8 form of ◄─┘, which is what the code page 437 bytes 11 C4 D9 of the keypad
        // Enter token turn into.
        if (t.text == "\xE2\x97\x84\xE2\x94\x80\xE2\x94\x98") ++legends;
    }
    // Every key n with n % 6 == 1 but key 73, the lower half of the tall key: keypad Enter as
    // the Enter sign.
    EXPECT_EQ(legends, 13);
    // Matches whole texts, so a longer text that merely contains the setup name or the date is not
    // counted.
    const auto count = [&](const std::string& text) {
        return std::count_if(out.texts.begin(), out.texts.end(),
                             [&](const PlacedText& t) { return t.text == text; });
    };
    EXPECT_EQ(count("SHOP.KBD"), 1);
    EXPECT_EQ(count("2024-05-31"), 1);
    EXPECT_EQ(count("PrtScr"), 13);        // not key 27, under the big key
    EXPECT_EQ(count("\xE2\x86\x91"), 13);  // ↑
}

TEST(LegendSheet, LabelsReplaceTheDerivedLegends) {
    const KeyboardSetup s = crowdedSetup();
    SheetOptions o = options();
    o.labels[1] = {"TOTAL", "Tacos 4.50", ""};  // key 1 types keypad Enter
    // An entry with three empty strings still replaces the derived legend; it does not fall back
    // to what the key types.
    o.labels[2] = {"", "", ""};                 // a blank box instead of sixty Ws
    o.labelsName = "SHOP.TXT";
    const SheetOutput out = renderLegendSheet(s, o, SheetFormat::pdf);
    ASSERT_EQ(out.error, "");
    // Keys 1 and 2 are single caps in the first row, so they are boxes 0 and 1. options() sets no
    // pitch, so these rectangles fit the page only as long as the default of SheetOptions is
    // kDefaultPitch.
    const Rect first = sheetLayout(s, Paper::a4, kDefaultPitch).boxes[0].box;
    const Rect second = sheetLayout(s, Paper::a4, kDefaultPitch).boxes[1].box;
    std::vector<std::string> inFirst;
    bool noteNamesTheFile = false;
    for (const PlacedText& t : out.texts) {
        if (inside(t.ink, first)) inFirst.push_back(t.text);
        EXPECT_FALSE(inside(t.ink, second)) << t.text;
        if (t.text.find("(or the legend SHOP.TXT gives)") != std::string::npos) {
            noteNamesTheFile = true;
        }
    }
    // Compares order as well as content. Key 1 also has a second Func legend, Alt F4 and more, and
    // the empty third label must keep it off the page.
    EXPECT_EQ(inFirst, (std::vector<std::string>{"TOTAL", "Tacos 4.50"}));
    EXPECT_TRUE(noteNamesTheFile);
}

TEST(LegendSheet, TheSamePageInEveryFormat) {
    const KeyboardSetup s = crowdedSetup();
    const SheetOutput pdf = renderLegendSheet(s, options(), SheetFormat::pdf);
    const SheetOutput svg = renderLegendSheet(s, options(), SheetFormat::svg);
    const SheetOutput png = renderLegendSheet(s, options(), SheetFormat::png);
    // These must stop the test on a mismatch, because the loop indexes all three lists with the
    // length of the PDF's.
    ASSERT_EQ(pdf.texts.size(), svg.texts.size());
    ASSERT_EQ(pdf.texts.size(), png.texts.size());
    for (std::size_t i = 0; i < pdf.texts.size(); ++i) {
        // Glyph outlines at another device scale differ by a few thousandths of a millimetre.
        const PlacedText& a = pdf.texts[i];
        EXPECT_EQ(a.text, png.texts[i].text);
        // The font size may differ by one percent, so a text of size 4.76 may be off by 0.0476;
        // positions get a fixed 0.05 mm.
        EXPECT_NEAR(a.size, svg.texts[i].size, a.size * 0.01) << a.text;
        EXPECT_NEAR(a.size, png.texts[i].size, a.size * 0.01) << a.text;
        EXPECT_NEAR(a.ink.x, png.texts[i].ink.x, 0.05) << a.text;
        EXPECT_NEAR(a.ink.y, png.texts[i].ink.y, 0.05) << a.text;
    }
}

TEST(LegendSheet, PdfHasOnePageOfThePaperSize) {
    struct Case {
        Paper paper;
        const char* size;
    };
    // The page lies on its side, at 72 points to the inch: 297 / 25.4 * 72 = 841.89 and 210 / 25.4
    // * 72 = 595.276, while Letter gives 11 * 72 = 792 and 8.5 * 72 = 612.
    const Case cases[] = {{Paper::a4, "841.89 x 595.276 pts (A4)"},
                          {Paper::letter, "792 x 612 pts (letter)"}};
    for (const Case& c : cases) {
        const SheetOutput out =
            renderLegendSheet(crowdedSetup(), options(c.paper), SheetFormat::pdf);
        ASSERT_EQ(out.error, "");
        test::TempDir dir;
        dir.write("sheet.pdf", out.bytes);
        // The program gets the directory as a separate argument, which is why the bare file name
        // is enough.
        const test::ProgramResult info = test::runProgram(PDFINFO_EXE, {"sheet.pdf"}, dir.path());
        ASSERT_EQ(info.exitCode, 0) << info.err;
        std::map<std::string, std::string> fields;
        for (const std::string& line : info.lines()) {
            // Splits at the first colon only, so the title keeps the second one: "Title: Key
            // legends: SHOP.KBD" gives the value "Key legends: SHOP.KBD".
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
        // Indexing the map with a missing name yields an empty string, so a field that pdfinfo did
        // not print shows up as a failed comparison.
        EXPECT_EQ(fields["Pages"], "1");
        EXPECT_EQ(fields["Page size"], c.size);
        EXPECT_EQ(fields["Title"], "Key legends: SHOP.KBD");
    }
}

TEST(LegendSheet, SvgParsesAtThePaperSize) {
    const SheetOutput out = renderLegendSheet(crowdedSetup(), options(), SheetFormat::svg);
    ASSERT_EQ(out.error, "");
    struct Seen {
        int elements = 0;
        std::string root, width, height;
    } seen;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &seen);
    // Expat takes a plain function pointer, so the lambda can capture nothing and reaches its
    // results through the user data set above.
    XML_SetStartElementHandler(parser,
                               [](void* data, const XML_Char* name, const XML_Char** attrs) {
                                   auto* s = static_cast<Seen*>(data);
                                   // Counts every element but reads attributes from the first one,
                                   // the root.
                                   if (s->elements++ > 0) return;
                                   s->root = name;
                                   // Expat passes names and values in turn, ended by a null
                                   // pointer, hence the step of two.
                                   for (int i = 0; attrs[i]; i += 2) {
                                       if (std::strcmp(attrs[i], "width") == 0)
                                           s->width = attrs[i + 1];
                                       if (std::strcmp(attrs[i], "height") == 0)
                                           s->height = attrs[i + 1];
                                   }
                               });
    // XML_TRUE marks this as the last piece, so a document that ends with open elements is an
    // error too.
    const XML_Status status =
        XML_Parse(parser, out.bytes.data(), static_cast<int>(out.bytes.size()), XML_TRUE);
    // Does not stop the test, so the parser is freed on either outcome; the error text has to be
    // read before that.
    EXPECT_EQ(status, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                                     << XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    EXPECT_EQ(seen.root, "svg");
    EXPECT_EQ(seen.width, "297mm");
    EXPECT_EQ(seen.height, "210mm");
    EXPECT_GT(seen.elements, 100);
}

TEST(LegendSheet, PngAtItsResolution) {
    SheetOptions o = options();
    o.pngDpi = 100;
    const KeyboardSetup s = crowdedSetup();
    const SheetOutput out = renderLegendSheet(s, o, SheetFormat::png);
    ASSERT_EQ(out.error, "");
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{out.bytes};
    // cairo asks for the bytes piece by piece. The reader keeps its position between calls and
    // reports a read error when fewer bytes are left than asked for, instead of copying past the
    // end.
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes.data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 1169);  // 297 mm at 100 dpi
    // Sizes go to the nearest pixel: 297 mm is 1169.29 pixels and becomes 1169, 210 mm is 826.77
    // and becomes 827.
    EXPECT_EQ(cairo_image_surface_get_height(image), 827);
    // The outline of the first box is drawn; the space between boxes is white.
    const SheetLayout sheet = sheetLayout(s, Paper::a4, kDefaultPitch);
    const Rect first = sheet.boxes.front().box;
    const auto pixel = [&](double xMm, double yMm) {
        const int x = static_cast<int>(xMm / 25.4 * 100);
        const int y = static_cast<int>(yMm / 25.4 * 100);
        // Rows are stride bytes apart, which may be more than four times the width.
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        // A pixel is one 32-bit word; the mask drops the top byte and keeps red, green and blue,
        // so white is 0xFFFFFF.
        return *reinterpret_cast<const std::uint32_t*>(row + 4 * x) & 0xFFFFFF;
    };
    // A pixel is 0.254 mm wide here, so 0.1 mm inside the left edge still lands on or right beside
    // the outline.
    EXPECT_NE(pixel(first.x + 0.1, first.y + first.height / 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(first.right() + kBoxGap / 2, first.y + first.height / 2), 0xFFFFFFu);
    cairo_surface_destroy(image);
}

TEST(LegendSheet, FormatsByNameAndPagesThatCannotBe) {
    // The last extension decides, in capitals or not: a dot in a directory name does not matter,
    // and shop.pdf.txt is no PDF.
    EXPECT_EQ(sheetFormatForName("shop.pdf"), SheetFormat::pdf);
    EXPECT_EQ(sheetFormatForName("SHOP.SVG"), SheetFormat::svg);
    EXPECT_EQ(sheetFormatForName("dir.v2/shop.Png"), SheetFormat::png);
    EXPECT_EQ(sheetFormatForName("shop"), std::nullopt);
    EXPECT_EQ(sheetFormatForName("shop.pdf.txt"), std::nullopt);

    SheetOptions o = options(Paper::letter);
    // Twelve columns and seven rows at 21 mm need 252 by 147 mm; the width is what Letter cannot
    // give, even on its side.
    o.pitch = 21;
    const SheetOutput out = renderLegendSheet(crowdedSetup(), o, SheetFormat::pdf);
    EXPECT_EQ(out.error,
              "the keys at a pitch of 21.00 mm need 252.00 x 147.00 mm, more than the page holds");
    EXPECT_TRUE(out.bytes.empty());
}

}  // namespace
}  // namespace talvo
