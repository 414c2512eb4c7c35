// LayoutView's frame: the box lines of the 7 x 12 grid with multi-cell caps joined, the keypad
// model's 4 x 4 pad, the help line, and the program-mode prompt and countdown.
#include <string>

#include "core/key_shape.h"
#include "core/strings.h"
#include "layout/frame_glyphs.h"
#include "layout/layout_view.h"

namespace talvo {
namespace {

// The screen column of a cell's left border: column 12 gives 67, and its right border is at 73.
// drawKey does the same arithmetic itself, so the two must stay in step.
int cellX(int column) {
    return 6 * (column - 1) + 1;
}
int cellY(int row) {
    return 2 * (row - 1) + 1;
}

// With a fill of 5 the string is six characters, exactly the distance between two cells, so
// neighbouring pieces meet without a gap. A zero `last` adds nothing.
std::string line(std::uint8_t first, std::uint8_t fill, int fillCount, std::uint8_t last = 0) {
    std::string s(1, static_cast<char>(first));
    s.append(static_cast<std::size_t>(fillCount), static_cast<char>(fill));
    if (last) s.push_back(static_cast<char>(last));
    return s;
}

}  // namespace

std::uint8_t LayoutView::frameShape(int row, int column) const {
    // Shape bytes may still be stored in the setup when the keyboard type has no key shapes;
    // returning 0 keeps them from joining caps.
    if (!keyboardTypeTraits(ctx_.setup.options.keyboardType).keyShapes) return 0;
    return ctx_.setup.keyAt(row, column).shape;
}

void LayoutView::drawFrame() {
    const tui::Attr a = normalColour_;
    // frameDrawn_ is only read here. drawKeys tests it as well, so setting it before the first key
    // pass would leave a waiting window without its other keys.
    if (!frameDrawn_) {
        for (int y = 0; y < size().y; ++y)
            writeCharAttr(0, y, ' ', a, size().x);
    }
    const bool shapes = keyboardTypeTraits(ctx_.setup.options.keyboardType).keyShapes;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c)
            drawFrameCell(r, c, shapes);
    }
    frameDirty_ = false;
    drawFrameHint(shapes);
}

void LayoutView::drawFrameCell(int r, int c, bool shapes) {
    const tui::Attr a = normalColour_;
    const int x = cellX(c), y = cellY(r);
    const std::uint8_t s = frameShape(r, c);
    // The corner glyph depends on the cell, the one above and the one to the left; at the outer
    // edges a missing neighbour counts as shape 0.
    const std::uint8_t corner =
        gridCornerGlyph({r, c, s, r > 1 ? frameShape(r - 1, c) : std::uint8_t{0},
                         c > 1 ? frameShape(r, c - 1) : std::uint8_t{0}, shapes});
    const std::uint8_t fill = topEdgeGlyph(corner);
    writeStrAttr(x, y, line(corner, fill, 5), a);
    // Kept for drawKey, which restores these lines cell by cell without working out the joins
    // again.
    cornerGlyph_[r][c] = corner;
    topEdgeGlyph_[r][c] = fill;
    // No cell starts at the right border, so the last column's cell draws that border's corners
    // and tees too.
    if (r == 1 && c == kColumns) writeCharAttr(x + 6, y, kBoxTopRight, a, 1);

    leftEdgeGlyph_[r][c] = ' ';
    if (c == 1) writeCharAttr(x, y + 1, kBoxVertical, a, 1);
    // The stroke goes on this cell's right side, while the table records its left side. drawKey
    // later repaints each right side from the next cell's entry, so the table decides what shows.
    if (!(s & kJoinLeft)) {
        writeCharAttr(x + 6, y + 1, kBoxVertical, a, 1);
        leftEdgeGlyph_[r][c] = kBoxVertical;
    }
    if (r == kRows) {
        // A cell joined to its left neighbour has no dividing line coming down, hence a plain line
        // in place of the tee.
        writeStrAttr(x, y + 2,
                     line((s & kJoinLeft) ? kBoxHorizontal : kBoxTeeUp, kBoxHorizontal, 5), a);
        if (c == 1) writeCharAttr(x, y + 2, kBoxBottomLeft, a, 1);
        if (c == kColumns) writeCharAttr(x + 6, y + 2, kBoxBottomRight, a, 1);
    }
    // A cap that continues from the row above has no line meeting the border here, so the border
    // runs straight through.
    if (c == kColumns && r >= 2)
        writeCharAttr(x + 6, y, (s & kJoinAbove) ? kBoxVertical : kBoxTeeLeft, a, 1);
}

void LayoutView::drawFrameHint(bool shapes) {
    const tui::Attr a = normalColour_;
    if (!ctx_.awaitingProgramMode && !shapeMoveMode_) {
        // F9 edits key caps only on the type-5 keyboard, so only there the line names it.
        writeStrAttr(2, 20,
                     shapes ? "Del-Clear Key  Alt-R:Toggle Repeat  F9-Change Key Shape"
                            : "Del-Clear Key  Alt-R:Toggle Repeat",
                     a);
    }
    if (shapeMoveMode_) {
        for (int y : {16, 17, 18, 20})
            writeCharAttr(2, y, ' ', a, 60);
        writeStrAttr(14, 18, " < Move shape to position, and press Enter > ", a);
    }
}

void LayoutView::drawKeypadFrame() {
    const tui::Attr a = normalColour_;
    for (int y = 0; y < size().y; ++y)
        writeCharAttr(0, y, ' ', a, size().x);
    // Corners and lines of the pad's rows; right of the pad stays blank.
    for (int r = kPadFirstRow; r <= kPadLastRow + 1; ++r) {
        for (int c = kPadFirstColumn; c <= kPadLastColumn + 1; ++c) {
            // The extra column past the pad holds just the closing corner, followed by blanks.
            const bool inside = c <= kPadLastColumn;
            const std::uint8_t fill = inside ? kBoxHorizontal : ' ';
            writeStrAttr(cellX(c), cellY(r), line(padCornerGlyph(r, c), fill, inside ? 5 : 6), a);
        }
        // The row after the last one is the bottom border and has no sides.
        if (r > kPadLastRow) break;
        for (int c = kPadFirstColumn; c <= kPadLastColumn; ++c) {
            writeCharAttr(cellX(c), cellY(r) + 1, kBoxVertical, a, 1);
            writeCharAttr(cellX(c) + 6, cellY(r) + 1, kBoxVertical, a, 1);
        }
    }
    if (!ctx_.awaitingProgramMode) writeStrAttr(10, 20, "Del-Clear Key   Alt-R:Toggle Repeat", a);

    // The key cells repaint their right and lower edges from the glyph tables: give them the
    // pad's own lines, so that the pad's inner lines and borders survive the key pass.
    for (int r = kPadFirstRow; r <= kPadLastRow + 1; ++r) {
        for (int c = kPadFirstColumn; c <= kPadLastColumn + 1; ++c) {
            // drawKey reads the entries of the next row and column, so the tables are filled one
            // past the pad: key 5, 8 takes its edges from left edge 5, 9, top edge 6, 8 and corner
            // 6, 9.
            if (r <= kPadLastRow) leftEdgeGlyph_[r][c] = kBoxVertical;
            if (r > kPadFirstRow && c <= kPadLastColumn) topEdgeGlyph_[r][c] = kBoxHorizontal;
            if (r > kPadFirstRow && c > kPadFirstColumn) cornerGlyph_[r][c] = padCornerGlyph(r, c);
        }
    }
}

void LayoutView::drawPrompt() {
    // Each box line is 41 characters wide. Text placed right after a \xBA must not begin with a
    // hexadecimal digit, which the compiler would read as part of the escape.
    const std::string blank = "\xBA" + std::string(39, ' ') + "\xBA";
    const std::array<std::string, 9> box = {
        "\xC9" + std::string(39, '\xCD') + "\xBB",
        blank,
        "\xBA  To Start Program mode:               \xBA",
        blank,
        "\xBA  Press both upper left & right keys   \xBA",
        "\xBA  as shown on screen.                  \xBA",
        blank,
        blank,
        "\xC8" + std::string(39, '\xCD') + "\xBC",
    };
    for (std::size_t i = 0; i < box.size(); ++i)
        writeStrAttr(18, 5 + static_cast<int>(i), box[i], highlightColour_);
}

void LayoutView::drawWaitingText() {
    writeStrAttr(36, 12, " Waiting [ " + padLeftBlank(intToStr(secondsLeft), 2) + " ]",
                 highlightColour_);
}

}  // namespace talvo
