#include "core/key_shape.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/setup_file.h"

namespace talvo {
namespace {

struct Cell {
    int row, column;
    std::uint8_t shape;
};

KeyboardSetup cherry(const std::vector<Cell>& cells, KeyboardType type = KeyboardType::cherry) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    for (const Cell& c : cells)
        s.keyAt(c.row, c.column).shape = c.shape;
    return s;
}

TEST(KeyShape, CodesOfEveryCapAndTheirPartners) {
    // A big key at (2,3), a tall key at (5,1), a wide key at (7,11).
    const KeyboardSetup s = cherry({{2, 3, 0x0C},
                                    {2, 4, 0x14},
                                    {3, 3, 0x28},
                                    {3, 4, 0x30},
                                    {5, 1, 0x04},
                                    {6, 1, 0x20},
                                    {7, 11, 0x08},
                                    {7, 12, 0x10}});
    struct Case {
        int row, column, shape;
    };
    for (const Case c : std::vector<Case>{{2, 3, kShapeBig},
                                          {2, 4, kShapeBigUpperRight},
                                          {3, 3, kShapeBigLowerLeft},
                                          {3, 4, kShapeBigLowerRight},
                                          {5, 1, kShapeTall},
                                          {6, 1, kShapeTallLower},
                                          {7, 11, kShapeWide},
                                          {7, 12, kShapeWideRight},
                                          {1, 1, kShapeSingle}})
        EXPECT_EQ(keyShape(s, c.row, c.column), c.shape) << c.row << "," << c.column;
}

TEST(KeyShape, InconsistentJoinsAndJoinsOutOfTheGrid) {
    struct Case {
        std::vector<Cell> cells;
        int row, column, shape;
    };
    const std::vector<Case> cases = {
        {{{2, 2, 0x04}}, 2, 2, kShapeInconsistent},  // the cell below lacks 20h
        {{{2, 2, 0x24}, {1, 2, 0x04}, {3, 2, 0x20}}, 2, 2, kShapeInconsistent},  // both ways
        {{{2, 2, 0x18}}, 2, 2, kShapeInconsistent},                              // left and right
        {{{2, 2, 0x10}}, 2, 2, kShapeInconsistent},  // the left cell lacks 08h
        // Joins pointing outside the grid count as returned.
        {{{1, 5, 0x20}}, 1, 5, kShapeTallLower},
        {{{4, 1, 0x10}}, 4, 1, kShapeWideRight},
        {{{7, 5, 0x04}}, 7, 5, kShapeTall},
        {{{4, 12, 0x08}}, 4, 12, kShapeWide},
        {{{2, 2, 0x40 | 0x80}}, 2, 2, kShapeSingle},  // other bits are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyShape(cherry(c.cells), c.row, c.column), c.shape) << c.row << "," << c.column;
    // Other keyboard types and keypad mode ignore the joins.
    EXPECT_EQ(keyShape(cherry({{2, 2, 0x08}, {2, 3, 0x10}}, KeyboardType::preh), 2, 2),
              kShapeSingle);
    KeyboardSetup pad = cherry({{2, 2, 0x08}, {2, 3, 0x10}});
    pad.keypadMode = true;
    EXPECT_EQ(keyShape(pad, 2, 3), kShapeSingle);
}

TEST(KeyShape, DelClearsTheWholeCapAndNothingOutsideTheGrid) {
    const auto defined = [](KeyboardSetup& s) {
        for (KeyEntry& k : s.grid) {
            k.keyCode = "\x1C\x01";
            k.definition[0] = "\xF9x\xF9";
            k.repeatLevels = 1;
        }
    };
    struct Case {
        std::vector<Cell> cells;
        int row, column;
        std::vector<std::pair<int, int>> cleared;
    };
    const std::vector<Case> cases = {
        {{}, 4, 4, {{4, 4}}},
        {{{2, 3, 0x0C}, {2, 4, 0x14}, {3, 3, 0x28}, {3, 4, 0x30}},
         3,
         4,
         {{2, 3}, {2, 4}, {3, 3}, {3, 4}}},  // from the lower-right quarter
        {{{2, 3, 0x0C}, {2, 4, 0x14}, {3, 3, 0x28}, {3, 4, 0x30}},
         2,
         4,
         {{2, 3}, {2, 4}, {3, 3}, {3, 4}}},
        {{{5, 1, 0x04}, {6, 1, 0x20}}, 6, 1, {{5, 1}, {6, 1}}},
        {{{2, 2, 0x04}}, 2, 2, {}},  // inconsistent: nothing at all
        // A big key's lower-right quarter in row 1 and column 1 names cells above and left of
        // the grid: only the cell itself is inside.
        {{{1, 1, 0x30}}, 1, 1, {{1, 1}}},
        {{{7, 12, 0x0C}}, 7, 12, {{7, 12}}},
    };
    for (const Case& c : cases) {
        KeyboardSetup s = cherry(c.cells);
        defined(s);
        clearKeyCap(s, c.row, c.column);
        for (int r = 1; r <= kRows; ++r)
            for (int col = 1; col <= kColumns; ++col) {
                const bool expect = std::find(c.cleared.begin(), c.cleared.end(),
                                              std::pair{r, col}) != c.cleared.end();
                const KeyEntry& k = s.keyAt(r, col);
                EXPECT_EQ(k.definition[0].empty(), expect) << r << "," << col;
                if (expect) {
                    EXPECT_EQ(k.keyCode, std::string(2, '\0'));
                    EXPECT_EQ(k.repeatLevels, 1);  // repeat flags and shapes stay
                }
            }
    }
}

// The shape byte of every cell, row by row.
std::vector<std::uint8_t> shapes(const KeyboardSetup& s) {
    std::vector<std::uint8_t> out;
    for (const KeyEntry& k : s.grid)
        out.push_back(k.shape);
    return out;
}

TEST(ApplyShape, LinksUnlinksAndRepairs) {
    struct Case {
        std::vector<Cell> before;
        int row, column, shape;
        std::vector<Cell> after;  // every non-zero shape byte afterwards
    };
    const std::vector<Case> cases = {
        // A big key whose lower-right cell was the right half of a wide key: the wide key's
        // left half breaks off and becomes single.
        {{{3, 3, 0x08}, {3, 4, 0x10}},
         2,
         4,
         kShapeBig,
         {{2, 4, 0x0C}, {2, 5, 0x14}, {3, 4, 0x28}, {3, 5, 0x30}}},
        // A wide key turned single leaves two single keys.
        {{{1, 1, 0x08}, {1, 2, 0x10}}, 1, 1, kShapeSingle, {}},
        // A big key turned tall keeps its left column.
        {{{1, 1, 0x0C}, {1, 2, 0x14}, {2, 1, 0x28}, {2, 2, 0x30}},
         1,
         1,
         kShapeTall,
         {{1, 1, 0x04}, {2, 1, 0x20}}},
        // Made from the partner it was: the old origin goes.
        {{{5, 5, 0x04}, {6, 5, 0x20}}, 6, 5, kShapeWide, {{6, 5, 0x08}, {6, 6, 0x10}}},
        // An inconsistent cell anywhere is reset by the next change.
        {{{6, 7, 0x04}}, 1, 1, kShapeWide, {{1, 1, 0x08}, {1, 2, 0x10}}},
        // A lower-right quarter in row 1, column 1 (its joins point off the grid) made single.
        {{{1, 1, 0x30}}, 1, 1, kShapeSingle, {}},
    };
    for (const Case& c : cases) {
        KeyboardSetup s = cherry(c.before);
        for (KeyEntry& k : s.grid)
            k.definition[0] = "\xF9x\xF9";
        applyShape(s, c.row, c.column, c.shape);
        KeyboardSetup expect = cherry(c.after);
        EXPECT_EQ(shapes(s), shapes(expect)) << c.row << "," << c.column << " -> " << c.shape;
        EXPECT_FALSE(s.keyAt(c.row, c.column).definition[0].empty());  // the origin keeps its keys
    }
}

TEST(ApplyShape, NewPartnersAreEmptiedTheSameShapeChangesNothing) {
    KeyboardSetup s = cherry({});
    for (KeyEntry& k : s.grid)
        k.definition[0] = "\xF9x\xF9";
    EXPECT_TRUE(applyShape(s, 4, 4, kShapeBig));
    EXPECT_TRUE(s.keyAt(4, 5).definition[0].empty());
    EXPECT_TRUE(s.keyAt(5, 4).definition[0].empty());
    EXPECT_TRUE(s.keyAt(5, 5).definition[0].empty());
    EXPECT_FALSE(s.keyAt(4, 6).definition[0].empty());
    const auto before = shapes(s);
    EXPECT_FALSE(applyShape(s, 4, 4, kShapeBig));
    EXPECT_EQ(shapes(s), before);
}

TEST(ApplyShape, EveryShapeSurvivesASaveAndLoadByteForByte) {
    KeyboardSetup s = cherry({});
    applyShape(s, 1, 1, kShapeBig);
    applyShape(s, 1, 11, kShapeWide);
    applyShape(s, 6, 12, kShapeTall);
    applyShape(s, 6, 1, kShapeBig);
    applyShape(s, 4, 5, kShapeWide);
    applyShape(s, 3, 9, kShapeTall);
    const std::string bytes = encodeSetupFile(s);
    KeyboardSetup back;
    back.newSetup();
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, bytes);
    EXPECT_EQ(shapes(back), shapes(s));
    EXPECT_EQ(encodeSetupFile(back), bytes);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            EXPECT_NE(keyShape(back, r, c), kShapeInconsistent) << r << "," << c;
    EXPECT_EQ(static_cast<unsigned char>(bytes[194]), 0x0C);  // key (1,1)'s shape byte
}

}  // namespace
}  // namespace talvo
