/*
 * Draws the keyboard check and turns mouse clicks into picks and commands. A redraw blanks the
 * view, then writes the grid, the key labels and the panel in that order; labels and panel read
 * the shared KeyCheck afresh each time. Drawing and clicking use one geometry of six columns by
 * two lines per cell. The view changes the check only through pick; Skip and Done are queued as
 * commands for others to carry out. Setup and check are held by reference and must outlive the
 * window.
 */
#include "layout/check_window.h"

#include <array>
#include <string>

#include "core/commands.h"
#include "core/key_shape.h"
#include "keys/key_label.h"
#include "keys/pc_keystrokes.h"
#include "layout/frame_glyphs.h"

namespace talvo {
namespace {

// Colours 1 and 2: the window's text and selected text (1Eh and 71h in a blue window).
constexpr std::array<std::uint8_t, 2> kCheckPalette = {6, 7};

constexpr int kGridRight = 73;   // the right edge of column 12
constexpr int kGridBottom = 15;  // the lower edge of row 7
constexpr int kPanelLine = 16;
constexpr int kPanelWidth = 54;  // left of the buttons
// The column just after the count, whose last character therefore stands at 75.
constexpr int kCountRight = 76;

// A cell is its left line and five inner columns: column 1 starts at 1, column 2 at 7 and column
// 12 at 67, which puts the grid's right line at 73. handleEvent inverts this, so the two must
// change together.
int cellX(int column) {
    return 6 * (column - 1) + 1;
}
int cellY(int row) {
    return 2 * (row - 1) + 1;
}

// The width must be at least 3, because width - 3 is unsigned. At width 10 a text of 12 characters
// keeps its first 7 and gains the dots.
std::string fit(std::string text, std::size_t width) {
    if (text.size() > width) text = text.substr(0, width - 3) + "...";
    return text;
}

// A text cut at blanks into lines of `width`.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        const std::string word = text.substr(i, j - i);
        // The 1 is the blank before the word. A word longer than the width is not cut but gets a
        // line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        i = j + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string keyName(const CheckStep& s) {
    if (s.card) return "The card";
    return "Key " + std::to_string(s.row) + "," + std::to_string(s.column) + " " + stepLevelText(s);
}

// A line of the frame: `first`, then `count` times `fill`.
std::string frameLine(std::uint8_t first, std::uint8_t fill, int count) {
    return std::string(1, static_cast<char>(first)) +
           std::string(static_cast<std::size_t>(count), static_cast<char>(fill));
}

// The origin of the cap a cell belongs to.
KeyPosition capOrigin(const KeyboardSetup& setup, int row, int column) {
    // Steps lie on the cell that holds the definition, so a click or a colour for a joined cell is
    // led back to the cap's upper left. For a big cap at 3,4 the cell 4,5 gives 3,4.
    switch (keyShape(setup, row, column)) {
        case kShapeTallLower:
        case kShapeBigLowerLeft:
            return {row - 1, column};
        case kShapeWideRight:
        case kShapeBigUpperRight:
            return {row, column - 1};
        case kShapeBigLowerRight:
            return {row - 1, column - 1};
        default:
            return {row, column};
    }
}

}  // namespace

CheckView::CheckView(const tui::Rect& bounds, const KeyboardSetup& setup, KeyCheck& check)
    : tui::View(bounds), setup_(setup), check_(check) {
    eventMask = tui::evMouseDown;
}

tui::Palette CheckView::getPalette() const {
    return kCheckPalette;
}

void CheckView::draw() {
    const tui::Attr normal = mapColor(1), highlight = mapColor(2);
    for (int y = 0; y < size().y; ++y)
        writeCharAttr(0, y, ' ', normal, size().x);
    drawGrid(normal);
    drawKeys(normal, highlight);
    drawPanel(normal);
}

void CheckView::drawGrid(tui::Attr a) {
    if (setup_.keypadMode) {
        drawPadGrid(a);
        return;
    }
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c)
            drawGridCell(r, c, a);
    }
}

void CheckView::drawPadGrid(tui::Attr a) {
    // Both loops run one past the last key to reach the closing corners: rows 2 to 6 and columns 5
    // to 9. The last corner of a row has no edge after it, hence the count of 0.
    for (int r = kPadFirstRow; r <= kPadLastRow + 1; ++r) {
        for (int c = kPadFirstColumn; c <= kPadLastColumn + 1; ++c) {
            const bool inside = c <= kPadLastColumn;
            writeStrAttr(
                cellX(c), cellY(r),
                frameLine(padCornerGlyph(r, c), inside ? kBoxHorizontal : ' ', inside ? 5 : 0), a);
        }
        // Below the bottom line there are no more keys, so no vertical lines either.
        if (r > kPadLastRow) break;
        for (int c = kPadFirstColumn; c <= kPadLastColumn + 1; ++c)
            writeCharAttr(cellX(c), cellY(r) + 1, kBoxVertical, a, 1);
    }
}

std::uint8_t CheckView::gridShape(int row, int column) const {
    // Answering 0 off the grid lets drawGridCell ask for the neighbours of edge cells, such as row
    // 0 or column 13, without tests of its own.
    if (!hasKeyShapes(setup_) || row < 1 || column < 1 || row > kRows || column > kColumns)
        return 0;
    return setup_.keyAt(row, column).shape;
}

void CheckView::drawGridCell(int r, int c, tui::Attr a) {
    const int x = cellX(c), y = cellY(r);
    const std::uint8_t s = gridShape(r, c);
    const std::uint8_t corner =
        gridCornerGlyph({r, c, s, gridShape(r - 1, c), gridShape(r, c - 1), hasKeyShapes(setup_)});
    writeStrAttr(x, y, frameLine(corner, topEdgeGlyph(corner), 5), a);
    // Each cell draws the line on its right, and only column 1 also draws its left one. The right
    // line is left out when the next cell is joined to this one.
    if (c == 1) writeCharAttr(x, y + 1, kBoxVertical, a, 1);
    if (c == kColumns || !(gridShape(r, c + 1) & kJoinLeft))
        writeCharAttr(x + 6, y + 1, kBoxVertical, a, 1);
    // No cell follows column 12 to supply the corner at its top right, so it is drawn here; a cell
    // joined to the one above continues the vertical line.
    if (c == kColumns)
        writeCharAttr(x + 6, y,
                      r == 1             ? kBoxTopRight
                      : (s & kJoinAbove) ? kBoxVertical
                                         : kBoxTeeLeft,
                      a, 1);
    if (r == kRows) {
        writeStrAttr(x, y + 2,
                     frameLine((s & kJoinLeft) ? kBoxHorizontal : kBoxTeeUp, kBoxHorizontal, 5), a);
        if (c == 1) writeCharAttr(x, y + 2, kBoxBottomLeft, a, 1);
        if (c == kColumns) writeCharAttr(x + 6, y + 2, kBoxBottomRight, a, 1);
    }
}

tui::Attr CheckView::keyColour(int row, int column, tui::Attr normal, tui::Attr highlight) const {
    const auto& steps = check_.steps();
    // The key to press outranks its earlier results, so a key picked again is highlighted even if
    // it was red or green.
    if (const auto at = check_.current()) {
        if (!steps[*at].card && steps[*at].row == row && steps[*at].column == column)
            return highlight;
    }
    bool passed = false;
    for (const CheckStep& s : steps) {
        if (s.card || s.row != row || s.column != column) continue;
        // One failed level decides the colour at once. Without a failure a single passed level is
        // enough for green, even while the key's other levels are still missing.
        if (s.result == CheckResult::fail) return kFailColour;
        passed = passed || s.result == CheckResult::pass;
    }
    return passed ? kPassColour : normal;
}

void CheckView::drawKeys(tui::Attr normal, tui::Attr highlight) {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            if (setup_.keypadMode && isOutsideKeypad(r, c)) continue;
            const int shape = keyShape(setup_, r, c);
            if (shape == kShapeWideRight || shape == kShapeBigUpperRight ||
                shape == kShapeInconsistent)
                continue;  // the wide label of the cap's origin covers it
            const bool wide = shape == kShapeWide || shape == kShapeBig;
            const std::size_t width = wide ? 11 : 5;
            // The lower cells of a tall or big cap write their own text but take the colour of the
            // cap's origin, so that the whole cap changes colour together.
            const KeyPosition o = capOrigin(setup_, r, c);
            std::string text = keyCellText(setup_.keyAt(r, c), width);
            // The key to press shows the level to press it at.
            const auto at = check_.current();
            if (at && !check_.steps()[*at].card && check_.steps()[*at].row == r &&
                check_.steps()[*at].column == c) {
                const std::string level(levelName(check_.steps()[*at].level));
                // Centres the level: a name of five letters in a wide cap of 11 gets 3 blanks
                // before it, and resize fills the rest to cover the old label. The name must not
                // be longer than the width, as the subtraction is unsigned.
                text = std::string((width - level.size()) / 2, ' ') + level;
                text.resize(width, ' ');
            }
            writeStrAttr(cellX(c) + 1, cellY(r) + 1, text,
                         keyColour(o.row, o.column, normal, highlight));
        }
    }
}

void CheckView::drawPanel(tui::Attr a) {
    const auto& steps = check_.steps();
    const int x = 2;
    // What to press next, and what it has typed so far.
    std::string next;
    if (const auto at = check_.current()) {
        const CheckStep& s = steps[*at];
        next = s.card
                   ? "Next: swipe a card through the reader"
                   : "Next: press key " + std::to_string(s.row) + "," + std::to_string(s.column) +
                         "  " + stepLevelText(s) + ": " + s.expectedText;
        if (!check_.typing().empty()) {
            next += "  typing ";
            for (std::uint16_t w : check_.typing())
                next += bracketToken(keystrokeToken(w));
        }
    } else if (steps.empty()) {
        next = "The setup defines no key to check.";
    } else {
        next = "All keys checked: click a key to check it again.";
    }
    writeStrAttr(x, kPanelLine, fit(next, kPanelWidth), a);
    const std::string count = check_.countText();
    writeStrAttr(kCountRight - static_cast<int>(count.size()), kPanelLine, count, a);

    // lastJudged is set from outside, so it is tested against the number of steps before it is
    // used as an index.
    if (lastJudged && *lastJudged < steps.size()) {
        const CheckStep& s = steps[*lastJudged];
        const bool pass = s.result == CheckResult::pass;
        const std::string head = keyName(s) + ": ";
        writeStrAttr(x, kPanelLine + 1, head, a);
        const int rx = x + static_cast<int>(head.size());
        writeStrAttr(rx, kPanelLine + 1, pass ? " pass " : " fail ",
                     pass ? kPassColour : kFailColour);
        // The result label is 6 wide and one blank follows. The width left shrinks as the key name
        // grows: "Key 3,4 Lower: " puts the label at 17 and the text at 24 with 32 columns, which
        // ends before the buttons at 58.
        const int tx = rx + 7;
        writeStrAttr(tx, kPanelLine + 1, fit("expected " + s.expectedText, kPanelWidth - tx + x),
                     a);
        writeStrAttr(tx, kPanelLine + 2, fit("typed    " + s.typedText, kPanelWidth - tx + x), a);
    }
    std::string hint = notice;
    if (lastJudged && *lastJudged < steps.size() && !steps[*lastJudged].hint.empty())
        hint = steps[*lastJudged].hint + (notice.empty() ? "" : " " + notice);
    const auto lines = wrap(hint, static_cast<std::size_t>(size().x - 2 * x));
    // There is room for two lines of hint and notice; further lines are dropped.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        writeStrAttr(x, kPanelLine + 3 + static_cast<int>(i), lines[i], a);

    // The buttons, with the shadow the framework gives buttons.
    for (const auto& [bx, label] : {std::pair{kSkipX, " Skip "}, std::pair{kDoneX, " Done "}}) {
        writeStrAttr(bx, kButtonLine, label, kButtonColour);
        // Black on the panel's own background. The lower half block beside the button and the
        // upper half blocks beneath it, moved one column right, form the shadow.
        const tui::Attr shadow = static_cast<tui::Attr>(a & 0xF0);
        writeCharAttr(bx + kButtonWidth, kButtonLine, 0xDC, shadow, 1);
        writeCharAttr(bx + 1, kButtonLine + 1, 0xDF, shadow, kButtonWidth);
    }
}

void CheckView::handleEvent(tui::Event& event) {
    tui::View::handleEvent(event);
    if (event.what != tui::evMouseDown) return;
    // The position is taken before the event is cleared. From here on a mouse press counts as
    // handled, whether or not it hits something.
    const tui::Point p = makeLocal(event.mouse.where);
    clearEvent(event);
    if (p.y == kButtonLine && p.x >= kSkipX && p.x < kSkipX + kButtonWidth) {
        putEvent(tui::Event::command(cmdCheckSkip));
        return;
    }
    if (p.y == kButtonLine && p.x >= kDoneX && p.x < kDoneX + kButtonWidth) {
        putEvent(tui::Event::command(cmdCheckDone));
        return;
    }
    if (p.x > kGridRight || p.y > kGridBottom) return;
    int column = (p.x - 1) / 6 + 1, row = (p.y - 1) / 2 + 1;
    // A click on a grid line belongs to the cell right of it or below it. The outermost lines have
    // no such cell: x 73 gives column 13 and y 15 gives row 8, so both step back by one.
    if (p.x == kGridRight) --column;
    if (p.y == kGridBottom) --row;
    if (row < 1 || column < 1 || row > kRows || column > kColumns) return;
    if (setup_.keypadMode && isOutsideKeypad(row, column)) return;
    const KeyPosition o = capOrigin(setup_, row, column);
    // The command follows only if the key has a step to check; a key without one leaves the check
    // as it was.
    if (check_.pick(o.row, o.column)) putEvent(tui::Event::command(cmdCheckPicked));
    drawView();
}

CheckWindow::CheckWindow(const KeyboardSetup& setup, KeyCheck& check)
    : tui::Window(tui::Rect(0, 0, 80, 23), "Check Keyboard") {
    flags = 0;  // neither moved nor closed: the buttons end the check
    growMode = 0;
    palette = tui::WindowPalette::blue;
    setState(tui::sfShadow, false);
    // The window takes ownership of the view; view_ is only a pointer for access to it.
    view_ = insert(std::make_unique<CheckView>(interior(), setup, check));
}

}  // namespace talvo
