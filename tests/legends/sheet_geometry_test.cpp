/*
 * Checks where sheetLayout() puts the grid, the boxes and the cut marks on a page, and how
 * legendSlots() divides one box into text areas. The expected rectangles are worked out by hand in
 * millimetres, so a change to a margin, the header height or the gap between boxes shows up as
 * wrong numbers here. Joined caps are covered twice, by chosen shape bytes and by a long run of
 * pseudo-random ones. Layouts that do not fit must come back with an error and no boxes.
 */
#include "legends/sheet_geometry.h"

#include <cstdint>

#include <gtest/gtest.h>
#include "support/setup_building.h"

namespace talvo {
namespace {

constexpr double kEps = 1e-9;

// Finds a box by the cell at its top left corner. The result is null for a cell covered by a
// larger cap and for a cell the keyboard type lacks. The pointer leads into sheet.boxes, so it
// lasts no longer than the layout.
const LegendBox* boxAt(const SheetLayout& sheet, int row, int column) {
    for (const LegendBox& b : sheet.boxes)
        if (b.row == row && b.column == column) return &b;
    return nullptr;
}

void expectRect(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, kEps) << what;
    EXPECT_NEAR(r.y, want.y, kEps) << what;
    EXPECT_NEAR(r.width, want.width, kEps) << what;
    EXPECT_NEAR(r.height, want.height, kEps) << what;
}

TEST(SheetGeometry, PagesGridsAndBoxes) {
    struct Probe {
        int row, column;
        Rect box;
    };
    struct Case {
        const char* what;
        KeyboardType type;
        Paper paper;
        double pitch;
        bool landscape;
        Rect page;  // width and height as printed
        Rect grid;
        std::size_t boxes;
        std::vector<Probe> probes;
    };
    // The grid is centred across the page and in the height between 28 mm, where the header ends,
    // and the bottom margin of 12 mm. For 84 keys on A4: x = (297 - 12 * 19.05) / 2 = 34.2 and y =
    // 28 + (170 - 7 * 19.05) / 2 = 46.325. A box is its cell less 1 mm on each side, so row 7,
    // column 12 starts at x = 34.2 + 11 * 19.05 + 1 = 244.75. The page is turned when the grid is
    // too wide for it upright, as 228.6 mm is for 210.
    const Case cases[] = {
        {"84 keys on A4",
         KeyboardType::preh,
         Paper::a4,
         19.05,
         true,
         {0, 0, 297, 210},
         {34.2, 46.325, 228.6, 133.35},
         84,
         {{1, 1, {35.2, 47.325, 17.05, 17.05}}, {7, 12, {244.75, 161.625, 17.05, 17.05}}}},
        {"84 keys on Letter",
         KeyboardType::noMacros,
         Paper::letter,
         19.05,
         true,
         {0, 0, 279.4, 215.9},
         {25.4, 49.275, 228.6, 133.35},
         84,
         {{1, 1, {26.4, 50.275, 17.05, 17.05}}}},
        {"a small pitch fits upright",
         KeyboardType::preh,
         Paper::a4,
         12,
         false,
         {0, 0, 210, 297},
         {33, 28 + (257 - 84) / 2.0, 144, 84},
         84,
         {{2, 3, {33 + 24 + 1, 28 + 86.5 + 12 + 1, 10, 10}}}},
        {"the keypad: rows 2 to 5, columns 5 to 8",
         KeyboardType::slatePad,
         Paper::a4,
         19.05,
         false,
         {0, 0, 210, 297},
         {66.9, 118.4, 76.2, 76.2},
         16,
         {{2, 5, {67.9, 119.4, 17.05, 17.05}}, {5, 8, {125.05, 176.55, 17.05, 17.05}}}},
    };
    for (const Case& c : cases) {
        const SheetLayout sheet = sheetLayout(test::newSetupOfType(c.type), c.paper, c.pitch);
        ASSERT_EQ(sheet.error, "") << c.what;
        EXPECT_EQ(sheet.landscape, c.landscape) << c.what;
        EXPECT_NEAR(sheet.pageWidth, c.page.width, kEps) << c.what;
        EXPECT_NEAR(sheet.pageHeight, c.page.height, kEps) << c.what;
        // The header starts at the 12 mm margin and is 16 mm high, which puts the top of the
        // grid's space at 28 mm.
        expectRect(sheet.header, {12, 12, c.page.width - 24, 16}, c.what);
        expectRect(sheet.grid, c.grid, c.what);
        EXPECT_EQ(sheet.boxes.size(), c.boxes) << c.what;
        for (const Probe& p : c.probes) {
            const LegendBox* b = boxAt(sheet, p.row, p.column);
            // Ends the test when the box is missing, since the next line follows the pointer.
            ASSERT_NE(b, nullptr) << c.what;
            expectRect(b->box, p.box, c.what);
        }
    }
    // The keypad keeps the row and column numbers of the full keyboard, so its first cell is row
    // 2, column 5 and row 1 has no box.
    EXPECT_EQ(
        boxAt(sheetLayout(test::newSetupOfType(KeyboardType::slatePad), Paper::a4, 19.05), 1, 5),
        nullptr);
}

TEST(SheetGeometry, TallWideAndBigCapsAreOneBox) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    // Each bit names one neighbour the cell is joined to: 0x04 below, 0x08 right, 0x10 left, 0x20
    // above. The top left cell of the big cap is therefore 0x04 + 0x08 = 0x0C. A join counts only
    // if the neighbour points back.
    const auto join = [&](int row, int column, std::uint8_t shape) {
        s.keyAt(row, column).shape = shape;
    };
    join(2, 3, 0x0C), join(2, 4, 0x14), join(3, 3, 0x28), join(3, 4, 0x30);  // big
    join(6, 1, 0x04), join(7, 1, 0x20);                                      // tall
    join(1, 11, 0x08), join(1, 12, 0x10);                                    // wide
    join(5, 6, 0x04);  // a join the cell below does not return: two single keys
    SheetLayout sheet = sheetLayout(s, Paper::a4, 19.05);
    // The big cap turns four cells into one box and saves three; the tall and the wide cap save
    // one each, leaving 79.
    EXPECT_EQ(sheet.boxes.size(), 84u - 3 - 1 - 1);
    // A joined box also takes in the gap between its cells, so two cells measure 2 * 19.05 - 2 =
    // 36.1 mm, not twice 17.05.
    expectRect(boxAt(sheet, 2, 3)->box, {73.3, 66.375, 36.1, 36.1}, "big");
    expectRect(boxAt(sheet, 6, 1)->box, {35.2, 142.575, 17.05, 36.1}, "tall");
    expectRect(boxAt(sheet, 1, 11)->box, {225.7, 47.325, 36.1, 17.05}, "wide");
    EXPECT_EQ(boxAt(sheet, 2, 4), nullptr);
    EXPECT_EQ(boxAt(sheet, 7, 1), nullptr);
    EXPECT_EQ(boxAt(sheet, 5, 6)->span.rows, 1);
    EXPECT_NE(boxAt(sheet, 6, 6), nullptr);

    // The same joins on another type are ignored.
    s.options.keyboardType = KeyboardType::preh;
    EXPECT_EQ(sheetLayout(s, Paper::a4, 19.05).boxes.size(), 84u);
}

// Whatever the shape bytes hold, every cell lies in exactly one box and every box in the grid.
TEST(SheetGeometry, AnyShapeBytesCoverEachCellOnce) {
    // Holds the bytes of proper caps along with contradictory ones, such as 0x24, which joins
    // upwards and downwards at once, and 0x3C, which joins on all four sides.
    static constexpr std::uint8_t kBytes[] = {0x00, 0x04, 0x08, 0x0C, 0x10, 0x14,
                                              0x20, 0x28, 0x30, 0x24, 0x18, 0x3C};
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
        for (auto& k : s.grid) {
            // A fixed seed and unsigned arithmetic, which wraps by definition, give the same
            // shapes on every run, so the round number in a failure message is enough to find the
            // case again. The index comes from the upper bits because the low bits of such a
            // generator repeat after few steps.
            seed = seed * 1103515245u + 12345u;
            k.shape = kBytes[(seed >> 16) % std::size(kBytes)];
        }
        const SheetLayout sheet = sheetLayout(s, Paper::a4, 19.05);
        // Rows and columns count from 1, so index 0 stays unused.
        int covered[kRows + 1][kColumns + 1] = {};
        for (const LegendBox& b : sheet.boxes) {
            EXPECT_TRUE(sheet.grid.contains(b.box));
            for (int r = 0; r < b.span.rows; ++r)
                for (int c = 0; c < b.span.columns; ++c)
                    ++covered[b.row + r][b.column + c];
        }
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                ASSERT_EQ(covered[r][c], 1) << "round " << round << " cell " << r << "," << c;
    }
}

TEST(SheetGeometry, CutMarksLineUpWithTheBoxEdgesOutsideTheGrid) {
    const SheetLayout sheet =
        sheetLayout(test::newSetupOfType(KeyboardType::preh), Paper::a4, 19.05);
    // Each of the 12 columns has two box edges marked above and below the grid, each of the 7 rows
    // two edges marked left and right: 48 + 28 = 76 marks.
    ASSERT_EQ(sheet.cutMarks.size(), 12u * 4 + 7u * 4);
    const Rect& g = sheet.grid;
    const Rect page{kSheetMargin, kSheetMargin, sheet.pageWidth - 2 * kSheetMargin,
                    sheet.pageHeight - 2 * kSheetMargin};
    for (const CutMark& m : sheet.cutMarks) {
        // A mark may run in either direction, so the corners are sorted first. Marks are level or
        // upright, so one side of this rectangle is zero and the sum of both is the length.
        const Rect line{std::min(m.x1, m.x2), std::min(m.y1, m.y2), std::abs(m.x2 - m.x1),
                        std::abs(m.y2 - m.y1)};
        EXPECT_TRUE(page.contains(line));
        EXPECT_NEAR(line.width + line.height, kCutMarkLength, kEps);
        const bool outside = line.bottom() <= g.y || line.y >= g.bottom() || line.right() <= g.x ||
                             line.x >= g.right();
        EXPECT_TRUE(outside);
    }
    // The first marks stand over the left and right edges of the first column's boxes.
    EXPECT_NEAR(sheet.cutMarks[0].x1, boxAt(sheet, 1, 1)->box.x, kEps);
    // Relies on the order of the list: the marks of one edge stand next to each other, so the
    // right edge of the first column begins at index 2.
    EXPECT_NEAR(sheet.cutMarks[2].x1, boxAt(sheet, 1, 1)->box.right(), kEps);
    EXPECT_NEAR(sheet.cutMarks[0].y2, g.y - kCutMarkOffset, kEps);
}

TEST(SheetGeometry, PitchesThatDoNotFit) {
    struct Case {
        KeyboardType type;
        Paper paper;
        double pitch;
        bool fits;
    };
    // The width is the limit for 84 keys: on A4, 12 * 21.8 = 261.6 mm still fits and 12 * 21.9 =
    // 262.8 mm does not. The keypad has four columns and rows and needs just 160 by 160 mm at 40.
    // A pitch of 2.0 is used up by the 2 mm between boxes.
    const Case cases[] = {
        {KeyboardType::preh, Paper::a4, 21.8, true},
        {KeyboardType::preh, Paper::a4, 21.9, false},
        {KeyboardType::preh, Paper::letter, 20.0, true},
        {KeyboardType::preh, Paper::letter, 20.5, false},
        {KeyboardType::slatePad, Paper::a4, 40.0, true},
        {KeyboardType::preh, Paper::a4, 2.0, false},
        {KeyboardType::preh, Paper::a4, 0.0, false},
    };
    for (const Case& c : cases) {
        const SheetLayout sheet = sheetLayout(test::newSetupOfType(c.type), c.paper, c.pitch);
        EXPECT_EQ(sheet.error.empty(), c.fits) << c.pitch << ": " << sheet.error;
        if (!c.fits) {
            EXPECT_TRUE(sheet.boxes.empty());
        }
    }
    // The message gives the size of the whole grid: 12 * 22 = 264 and 7 * 22 = 154.
    EXPECT_EQ(sheetLayout(test::newSetupOfType(KeyboardType::preh), Paper::a4, 22).error,
              "the keys at a pitch of 22.00 mm need 264.00 x 154.00 mm, more than the page holds");
}

TEST(SheetGeometry, TextAreasOfABox) {
    const Rect box{10, 20, 17.05, 17.05};
    // Text keeps 1.5 mm from the sides and 1 mm from the top and bottom of the box, so 17.05 by
    // 17.05 leaves 14.05 by 15.05.
    const LegendSlots alone = legendSlots(box, 19.05, false);
    expectRect(alone.lower, {11.5, 21, 14.05, 15.05}, "label alone");
    const LegendSlots three = legendSlots(box, 19.05, true);
    // The line height is the smaller of a fifth of the pitch, 3.81, and a quarter of the text
    // height, 3.7625. Here the quarter wins and the label gets the other half, 7.525.
    const double line = 15.05 / 4;  // a fifth of the pitch would leave the label too little
    expectRect(three.lower, {11.5, 21, 14.05, 15.05 - 2 * line}, "label");
    expectRect(three.func1, {11.5, 21 + 15.05 - 2 * line, 14.05, line}, "func1");
    expectRect(three.func2, {11.5, 21 + 15.05 - line, 14.05, line}, "func2");
    // A tall box keeps its lines a fifth of the pitch high and gives the label the rest.
    const LegendSlots tall = legendSlots({0, 0, 17.05, 36.1}, 19.05, true);
    // The text height is 34.1, a quarter of it is 8.525, and so the fifth of the pitch, 3.81,
    // applies.
    EXPECT_NEAR(tall.func2.height, 19.05 / 5, kEps);
    EXPECT_NEAR(tall.func2.bottom(), 35.1, kEps);
}

}  // namespace
}  // namespace talvo
