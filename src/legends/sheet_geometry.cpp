#include "legends/sheet_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvo {
namespace {

// Room taken by the cut marks on each side of the grid.
constexpr double kMarkRoom = kCutMarkOffset + kCutMarkLength;
constexpr int kPadFirstRow = 2;
constexpr int kPadFirstColumn = 5;
constexpr int kPadSize = 4;

bool fits(double pageWidth, double pageHeight, double gridWidth, double gridHeight) {
    return gridWidth + 2 * kMarkRoom <= pageWidth - 2 * kSheetMargin &&
           kHeaderHeight + gridHeight + 2 * kMarkRoom <= pageHeight - 2 * kSheetMargin;
}

std::string millimetres(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The cells a cap of this origin's shape covers: 2 x 1 tall, 1 x 2 wide, 2 x 2 big; one cell
// for a single key and for every cell that is not an origin.
CellSpan shapeSpan(int shape) {
    switch (shape) {
        case kShapeTall:
            return {2, 1};
        case kShapeWide:
            return {1, 2};
        case kShapeBig:
            return {2, 2};
        default:
            return {1, 1};
    }
}

// The cap whose origin is at (row, column), when every cell it covers has the shape code of
// its place in that cap.
bool wholeCap(const KeyboardSetup& s, int row, int column, CellSpan span) {
    static constexpr int kTall[2] = {kShapeTall, kShapeTallLower};
    static constexpr int kWide[2] = {kShapeWide, kShapeWideRight};
    static constexpr int kBig[2][2] = {{kShapeBig, kShapeBigUpperRight},
                                       {kShapeBigLowerLeft, kShapeBigLowerRight}};
    if (row + span.rows - 1 > kRows || column + span.columns - 1 > kColumns) return false;
    for (int r = 0; r < span.rows; ++r) {
        for (int c = 0; c < span.columns; ++c) {
            const int want = span.rows == 2 && span.columns == 2 ? kBig[r][c]
                             : span.rows == 2                    ? kTall[r]
                                                                 : kWide[c];
            if (keyShape(s, row + r, column + c) != want) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<LegendCap> legendCaps(const KeyboardSetup& setup) {
    const bool pad = setup.keypadMode;
    const int firstRow = pad ? kPadFirstRow : 1;
    const int firstColumn = pad ? kPadFirstColumn : 1;
    const int lastRow = pad ? kPadFirstRow + kPadSize - 1 : kRows;
    const int lastColumn = pad ? kPadFirstColumn + kPadSize - 1 : kColumns;
    // Cells taken by a multi-cell cap, so that its other cells get no cap of their own.
    bool covered[kRows + 1][kColumns + 1] = {};
    std::vector<LegendCap> caps;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (covered[row][column]) continue;
            CellSpan span = shapeSpan(keyShape(setup, row, column));
            if (!wholeCap(setup, row, column, span)) span = {1, 1};
            for (int r = 0; r < span.rows; ++r) {
                for (int c = 0; c < span.columns; ++c)
                    covered[row + r][column + c] = true;
            }
            caps.push_back({row, column, span});
        }
    }
    return caps;
}

bool Rect::contains(const Rect& r) const {
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

Rect paperSize(Paper paper) {
    return paper == Paper::letter ? Rect{0, 0, 215.9, 279.4} : Rect{0, 0, 210.0, 297.0};
}

SheetLayout sheetLayout(const KeyboardSetup& setup, Paper paper, double pitch) {
    SheetLayout out;
    out.pitch = pitch;
    const bool pad = setup.keypadMode;
    const int rows = pad ? kPadSize : kRows;
    const int columns = pad ? kPadSize : kColumns;
    const Rect page = paperSize(paper);
    if (!(pitch > kBoxGap) || !std::isfinite(pitch)) {
        out.error = "a key pitch of " + millimetres(pitch) + " mm leaves no room for a legend";
        return out;
    }
    const double gridWidth = columns * pitch;
    const double gridHeight = rows * pitch;
    if (fits(page.width, page.height, gridWidth, gridHeight)) {
        out.pageWidth = page.width;
        out.pageHeight = page.height;
    } else if (fits(page.height, page.width, gridWidth, gridHeight)) {
        out.landscape = true;
        out.pageWidth = page.height;
        out.pageHeight = page.width;
    } else {
        out.error = "the keys at a pitch of " + millimetres(pitch) + " mm need " +
                    millimetres(gridWidth) + " x " + millimetres(gridHeight) +
                    " mm, more than the page holds";
        return out;
    }
    out.header = {kSheetMargin, kSheetMargin, out.pageWidth - 2 * kSheetMargin, kHeaderHeight};
    // The grid in the middle of the page below the header.
    const double top = kSheetMargin + kHeaderHeight;
    const double room = out.pageHeight - kSheetMargin - top;
    out.grid = {(out.pageWidth - gridWidth) / 2, top + (room - gridHeight) / 2, gridWidth,
                gridHeight};
    const int firstRow = pad ? kPadFirstRow : 1;
    const int firstColumn = pad ? kPadFirstColumn : 1;

    for (const LegendCap& cap : legendCaps(setup)) {
        LegendBox b;
        static_cast<LegendCap&>(b) = cap;
        b.box = {out.grid.x + (cap.column - firstColumn) * pitch + kBoxGap / 2,
                 out.grid.y + (cap.row - firstRow) * pitch + kBoxGap / 2,
                 cap.span.columns * pitch - kBoxGap, cap.span.rows * pitch - kBoxGap};
        out.boxes.push_back(b);
    }

    // Marks in line with every box edge, above and below the grid for the columns, left and
    // right of it for the rows.
    const Rect& g = out.grid;
    for (int c = 0; c < columns; ++c) {
        for (double x : {g.x + c * pitch + kBoxGap / 2, g.x + (c + 1) * pitch - kBoxGap / 2}) {
            out.cutMarks.push_back({x, g.y - kMarkRoom, x, g.y - kCutMarkOffset});
            out.cutMarks.push_back({x, g.bottom() + kCutMarkOffset, x, g.bottom() + kMarkRoom});
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (double y : {g.y + r * pitch + kBoxGap / 2, g.y + (r + 1) * pitch - kBoxGap / 2}) {
            out.cutMarks.push_back({g.x - kMarkRoom, y, g.x - kCutMarkOffset, y});
            out.cutMarks.push_back({g.right() + kCutMarkOffset, y, g.right() + kMarkRoom, y});
        }
    }
    return out;
}

LegendSlots legendSlots(const Rect& box, double pitch, bool withFuncLines) {
    // More room at the sides than above and below: a cap's rim covers the edge of the paper,
    // and a line of text that reaches the sides reads as running into the next key.
    const double side = std::min(kLegendSidePad, box.width * 0.09);
    const double pad = std::min(kLegendPad, box.height * 0.06);
    const Rect inner{box.x + side, box.y + pad, box.width - 2 * side, box.height - 2 * pad};
    LegendSlots s;
    if (!withFuncLines) {
        s.lower = inner;
        return s;
    }
    const double line = std::min(pitch * 0.2, inner.height / 4);
    s.lower = {inner.x, inner.y, inner.width, inner.height - 2 * line};
    s.func1 = {inner.x, s.lower.bottom(), inner.width, line};
    s.func2 = {inner.x, s.func1.bottom(), inner.width, line};
    return s;
}

}  // namespace talvo
