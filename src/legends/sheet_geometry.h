// Where everything goes on a legend sheet, in millimetres from the top-left corner of the page:
// one box per key cap at the keyboard's key pitch, the cut marks around the grid and the header.
// Pure: the drawing takes these numbers as they are.
#pragma once

#include <string>
#include <vector>

#include "core/key_shape.h"
#include "core/keyboard_setup.h"

namespace talvo {

enum class Paper { a4, letter };

inline constexpr double kDefaultPitch = 19.05;  // mm, the usual key pitch (0.75 in)
inline constexpr double kSheetMargin = 12.0;    // mm round the page
inline constexpr double kHeaderHeight = 16.0;   // mm under the top margin
inline constexpr double kBoxGap = 2.0;          // mm between neighbouring boxes, for the knife
inline constexpr double kCutMarkOffset = 1.5;   // mm from the grid to a cut mark
inline constexpr double kCutMarkLength = 4.0;   // mm
inline constexpr double kLegendPad = 1.0;       // mm inside a box, above and below its text
inline constexpr double kLegendSidePad = 1.5;   // mm inside a box, left and right of its text

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(const Rect& r) const;
};

// The cells a key cap covers from its origin.
struct CellSpan {
    int rows;
    int columns;
};

// One key cap: its origin cell and the cells it covers.
struct LegendCap {
    int row = 0;
    int column = 0;
    CellSpan span{1, 1};

    bool covers(int r, int c) const {
        return r >= row && r < row + span.rows && c >= column && c < column + span.columns;
    }
};

// The caps of the sheet in key-number order of their origins: all 84 keys (the 16 keys of rows
// 2 to 5, columns 5 to 8 in keypad mode); tall, wide and big caps as one where every cell of
// the cap agrees, any other cell as a single key.
std::vector<LegendCap> legendCaps(const KeyboardSetup& setup);

// One key cap and its box.
struct LegendBox : LegendCap {
    Rect box;
};

// A short straight line outside the grid, in line with a box edge.
struct CutMark {
    double x1, y1, x2, y2;
};

struct SheetLayout {
    double pageWidth = 0;  // as printed: landscape pages are wider than tall
    double pageHeight = 0;
    bool landscape = false;
    double pitch = 0;
    Rect header;
    Rect grid;  // the key cells at full pitch (boxes lie inside, inset by half the gap)
    std::vector<LegendBox> boxes;  // in key-number order of their origins
    std::vector<CutMark> cutMarks;
    std::string error;  // why no sheet can be laid out; empty when it can
};

// The page size in millimetres, portrait.
Rect paperSize(Paper paper);

// Lays out the sheet: a box for each of the legendCaps. Portrait when the grid fits that way,
// else landscape; an error when the grid at this pitch fits neither way.
SheetLayout sheetLayout(const KeyboardSetup& setup, Paper paper, double pitch);

// The text areas of a box: the Lower label above, the Func1 and Func2 lines beneath it (each a
// fifth of the pitch high); without those lines the label takes the whole box.
struct LegendSlots {
    Rect lower;
    Rect func1;
    Rect func2;
};
LegendSlots legendSlots(const Rect& box, double pitch, bool withFuncLines);

}  // namespace talvo
