// LayoutView's drawing of one key: its label, the edges its shape and the highlighted block
// decide, and the information panel of the cursor key below the grid.
#include <array>
#include <string>

#include "core/key_shape.h"
#include "core/strings.h"
#include "keys/key_label.h"
#include "layout/layout_view.h"

namespace talvo {
namespace {

// These two match the box characters the frame pass stores in the glyph tables, and drawKey
// compares table entries with kHorizontal.
constexpr std::uint8_t kVertical = 0xB3;
constexpr std::uint8_t kHorizontal = 0xC4;
constexpr tui::Attr kRepeatMark = 0x4E;   // "(rpt)": yellow on red
constexpr tui::Attr kRepeatBlank = 0x1F;  // its place when the level does not repeat
constexpr int kPanelLine = 16;            // the Lower line; Func1 and Func2 follow
// The field runs from column 12 through 51, which leaves column 52 free before the repeat mark at
// 53.
constexpr int kDefinitionWidth = 40;

// A glyph the frame pass never wrote (zero) shows as a blank.
std::uint8_t shown(std::uint8_t glyph) {
    return glyph ? glyph : ' ';
}

}  // namespace

// Repaints the label and the cell's right and lower edges, taking the edge glyphs from the tables
// the frame pass fills, so that pass has to run first. The edges are repainted on each call
// because a highlighted block may have wiped them before the cursor moved on.
void LayoutView::drawKey(int row, int column, tui::Attr colour, bool showInformation) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
    // The cell's upper left corner: row 3, column 4 gives x 19 and y 5, so its label starts at 20,
    // 6.
    const int x = 6 * (column - 1) + 1, y = 2 * (row - 1) + 1;
    const KeyEntry& key = ctx_.setup.keyAt(row, column);
    const int shape = keyShape(ctx_.setup, row, column);
    const bool wideLabel = shape == kShapeWide || shape == kShapeBig;
    // Eleven characters are two halves of five plus the column of the line between them.
    const std::string text = keyCellText(key, wideLabel ? 11 : 5);
    // The label's sixth character stands between the cap's two halves.
    if (wideLabel) leftEdgeGlyph_[row][column + 1] = static_cast<std::uint8_t>(text[5]);
    // The right half of a wide or big cap writes no label, since it would overwrite the second
    // half of the long one. In shape-move mode each cell writes its own.
    const bool labelled =
        shape != kShapeWideRight && shape != kShapeBigUpperRight && shape != kShapeInconsistent;
    if (labelled || shapeMoveMode_) writeStrAttr(x + 1, y + 1, text, colour);

    // The right edge is the next cell's table entry. For a wide label that is the character just
    // stored, so the store must come before this read.
    const std::uint8_t rightEdge =
        column == kColumns ? kVertical : shown(leftEdgeGlyph_[row][column + 1]);
    writeCharAttr(x + 6, y + 1, rightEdge, normalColour_, 1);
    // The last row's lower edge is the outer border, which the frame pass alone draws.
    if (row < kRows) {
        const bool line = topEdgeGlyph_[row + 1][column] == kHorizontal;
        writeCharAttr(x + 1, y + 2, line ? kHorizontal : ' ', normalColour_, 5);
        if (column < kColumns)
            writeCharAttr(x + 6, y + 2, shown(cornerGlyph_[row + 1][column + 1]), normalColour_, 1);
    }

    // Has to follow the edge painting, because it overwrites some of those edges.
    openBlock(row, column, colour);

    if (showInformation && !ctx_.awaitingProgramMode && !shapeMoveMode_)
        drawInformation(row, column, colour);
}

void LayoutView::openBlock(int row, int column, tui::Attr colour) {
    // Inside a tall, wide or big block the inner lines go, so that it shows as one area.
    const int block = shapeSelection_;
    if (block != kShapeTall && block != kShapeWide && block != kShapeBig) return;
    const int x = 6 * (column - 1) + 1, y = 2 * (row - 1) + 1;
    const int cr = cursor_.row, cc = cursor_.column;
    // In the block's top row this glyph is recoloured and not blanked, because it may be a letter
    // of a wide label.
    const std::uint8_t between = shown(leftEdgeGlyph_[row][column + 1]);
    if (row == cr && column == cc) {
        if (block == kShapeTall) writeCharAttr(x + 1, y + 2, ' ', colour, 5);
        if (block == kShapeWide) writeCharAttr(x + 6, y + 1, between, colour, 1);
        if (block == kShapeBig) {
            writeCharAttr(x + 1, y + 2, ' ', colour, 6);
            writeCharAttr(x + 6, y + 1, between, colour, 1);
        }
    }
    if (block == kShapeBig && row == cr + 1 && column == cc)
        writeCharAttr(x + 6, y + 1, ' ', colour, 1);
    if (block == kShapeBig && row == cr && column == cc + 1)
        writeCharAttr(x + 1, y + 2, ' ', colour, 5);
}

void LayoutView::drawInformation(int row, int column, tui::Attr colour) {
    static const std::array<std::string_view, 3> kCaptions = {
        "Lower def:", "Func1 def:", "Func2 def:"};
    const KeyEntry& key = ctx_.setup.keyAt(row, column);
    // The move prompt on this line reaches column 58, beyond the definition field, so its tail is
    // cleared here.
    writeCharAttr(52, 18, ' ', normalColour_, 10);
    for (int i = 0; i < 3; ++i) {
        const int y = kPanelLine + i;
        writeStrAttr(2, y, kCaptions[static_cast<std::size_t>(i)], normalColour_);
        writeCharAttr(12, y, ' ', colour, 30);
        // Padding lets a short definition erase a longer one shown before it; the cut keeps a long
        // one out of the repeat column.
        const std::string def = padRightBlank(key.definition[static_cast<std::size_t>(i)], 40);
        writeStrAttr(12, y, std::string_view(def).substr(0, kDefinitionWidth), colour);
    }
    const auto& lower = key.lower();
    // For a Lower definition starting with '>' the key code in brackets is written over the start
    // of the field.
    if (!lower.empty() && lower.at(0) == '>')
        writeStrAttr(12, kPanelLine, "[" + keyCodeText(key.keyCode) + "]", colour);
    for (int i = 0; i < 3; ++i) {
        // Bit i belongs to panel line i: a value of 5 marks Lower and Func2 and blanks Func1.
        if (key.repeatLevels & (1 << i))
            writeStrAttr(53, kPanelLine + i, "(rpt)", kRepeatMark);
        else
            writeCharAttr(53, kPanelLine + i, ' ', kRepeatBlank, 5);
    }
}

void LayoutView::drawKeys() {
    if (ctx_.awaitingProgramMode) {
        // Only the two corner keys change while the keyboard is awaited.
        for (int r = 1; r <= (frameDrawn_ ? 1 : kRows); ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (r == 1 && (c == 1 || c == kColumns))
                    drawKey(r, c, blinkPhase ? highlightColour_ : normalColour_, blinkPhase);
                else if (!frameDrawn_)
                    drawKey(r, c, normalColour_, false);
            }
        }
        return;
    }
    const int block = shapeSelection_;
    const bool tall = block == kShapeTall || block == kShapeBig;
    const bool wide = block == kShapeWide || block == kShapeBig;
    const int cr = cursor_.row, cc = cursor_.column;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const bool cursorCell = block <= kShapeBig && r == cr && c == cc;
            // A wide block at row 3, column 4 highlights columns 4 and 5, but only column 4 shows
            // its panel. A partner shape (above kShapeBig) highlights nothing and leaves the panel
            // as it is.
            const bool inBlock = block <= kShapeBig && (r == cr || (tall && r == cr + 1)) &&
                                 (c == cc || (wide && c == cc + 1));
            drawKey(r, c, inBlock ? highlightColour_ : normalColour_, cursorCell);
        }
    }
}

void LayoutView::drawKeypadKeys() {
    // The pad's keys keep their grid positions, rows 2 to 5 and columns 5 to 8, so keyAt and the
    // glyph tables are indexed as for the full grid.
    for (int r = 2; r <= 5; ++r) {
        for (int c = 5; c <= 8; ++c) {
            if (ctx_.awaitingProgramMode) {
                if (!frameDrawn_) drawKey(r, c, normalColour_, false);
            } else {
                const bool cursorCell = r == cursor_.row && c == cursor_.column;
                drawKey(r, c, cursorCell ? highlightColour_ : normalColour_, cursorCell);
            }
        }
    }
}

}  // namespace talvo
