// The on-screen keyboard inside the layout window: the 7 x 12 grid of key caps (or the 4 x 4
// pad of the keypad model), the cursor key in the highlight colour, the information panel of
// the cursor key below the grid, and, while a programming run waits for the keyboard's program
// mode, the prompt box with the two blinking corner keys. It edits the setup directly.
//
// Each change it makes is one step of the application's undo history, which Ctrl-Z and Ctrl-Y
// (Ctrl-Shift-Z where the terminal tells it apart) walk, the cursor going to the key a step
// changed. Keys are copied (Ctrl-C, Ctrl-Ins: also to the system clipboard as keys-file lines),
// cut (Ctrl-X, Shift-Del) and pasted (Ctrl-V, Shift-Ins); text pasted into the terminal is read
// as keys-file lines.
//
// While it exists no second layout window can be opened; when it goes, the commands and menu
// items the layout window disabled return.
//
// Its methods live in three files: layout_view.cpp (keys, mouse and the editing they do),
// layout_view_cell.cpp (one key cell and the information panel) and layout_view_frame.cpp (the
// grid's and the pad's lines, the prompt).
#pragma once

#include <array>
#include <cstdint>

#include "core/context.h"
#include "editor/key_reader.h"
#include "layout/layout_cursor.h"
#include "layout/layout_services.h"
#include "layout/setup_editing.h"
#include "layout/shell_menu.h"
#include "tui/application.h"
#include "tui/view.h"

namespace talvo {

class LayoutView : public tui::View {
  public:
    LayoutView(const tui::Rect& bounds, Context& ctx, const LayoutServices& services);
    ~LayoutView() override;

    void draw() override;
    tui::Palette getPalette() const override;
    void handleEvent(tui::Event& event) override;

    // One key cell: its label in `colour`, the edges that depend on its shape and on the
    // highlighted block, and with `showInformation` the information panel below the grid.
    void drawKey(int row, int column, tui::Attr colour, bool showInformation);
    // Marks the key a programming run is sending: the key in black on light grey with its
    // information panel. The mark stays until the view is drawn again.
    void markKey(int row, int column);

    // Seconds left while waiting for program mode; 0 shows none.
    std::int16_t secondsLeft = 0;
    // While waiting for program mode the two upper corner keys show highlighted when set.
    bool blinkPhase = false;

    // The shape of the highlighted block: the chosen shape in shape-move mode, else the shape
    // of the cursor cell (partners 5 to 9 only after a click on one).
    int shapeSelection() const { return shapeSelection_; }
    bool shapeMoveMode() const { return shapeMoveMode_; }

    // The cursor key: a new view starts on the first key (of the pad in keypad mode). Outside
    // shape-move mode the arrow keys land it on a cap's origin; a click may put it on a partner
    // cell.
    Cursor cursorKey() const { return cursor_; }
    // Puts the cursor key back on the first key, as a new layout window starts, and redraws.
    // A programming run's wait display does this to the editing window beneath it, since every
    // layout window, that one included, starts the cursor there.
    void homeCursor();

  private:
    using GlyphTable = std::array<std::array<std::uint8_t, kColumns + 2>, kRows + 2>;

    void moveCursor(CursorMove move);
    // Sets the highlighted block as the setup and the mode now have it, and keeps the cursor
    // where that block fits: a tall or big block never starts on row 7, a wide or big one never
    // on column 12, and in keypad mode the cursor stays on the pad.
    void fitBlock();
    bool selectByMouse(tui::Point where);
    void openKeyMenu();
    void chooseShape();
    void finishShapeMove();
    // A key press (a key word, grey keys as the keypad's); false when it passes on.
    bool takeKey(std::uint16_t key, bool shifted);
    // The keys beyond the editor's own: undo, redo, copy, cut and paste. False for any other.
    bool editingKey(std::uint16_t key, bool shifted);
    // What the other keys do (takeKey's table); false when the key passes on.
    bool helpKey(std::uint16_t key);
    bool escapeKey(std::uint16_t key);
    bool arrowKey(std::uint16_t key);
    bool exitKey(std::uint16_t key);
    bool saveKey(std::uint16_t key);
    bool shapeKey(std::uint16_t key);
    bool clearKey(std::uint16_t key);
    bool repeatKey(std::uint16_t key);
    bool enterKey(std::uint16_t key);
    void walkHistory(bool forward);
    void copyCursorKey();
    void pasteCopiedKey();
    void pasteText(const tui::PasteData& paste);
    void clearCursorKey();
    void record(const KeyboardSetup& before);
    // Runs one change of the setup and records it as one step on the cursor key.
    template <class Action>
    void change(Action&& action) {
        const KeyboardSetup before = ctx_.setup;
        action();
        record(before);
    }
    int cursorKeyNumber() const { return keyNumber(cursor_.row, cursor_.column); }
    void redraw(bool frameDirty = false);
    bool onScreen() const;

    void drawFrame();
    void drawKeypadFrame();
    void drawKeys();
    void drawKeypadKeys();
    void drawPrompt();
    void drawWaitingText();
    void drawInformation(int row, int column, tui::Attr colour);
    // The inner lines of the highlighted block in the cell, gone, so that it shows as one area.
    void openBlock(int row, int column, tui::Attr colour);
    // One cell of the grid's frame: its corner, top edge and side lines (bottom on the last row).
    void drawFrameCell(int row, int column, bool shapes);
    // The help line below the grid, or the shape-move prompt.
    void drawFrameHint(bool shapes);
    // The cell's shape byte as the frame sees it: the join bits on a type-5 keyboard only.
    std::uint8_t frameShape(int row, int column) const;

    Context& ctx_;
    KeyReader& keyReader_;   // where the key definition editor reads its keys
    SetupEditing& editing_;  // where the changes are recorded and the copied key is kept
    ShellMenu& menu_;
    Cursor cursor_;
    int shapeSelection_ = 1;
    bool shapeMoveMode_ = false;
    tui::Attr normalColour_ = 0;
    tui::Attr highlightColour_ = 0;
    bool frameDrawn_ = false;
    std::uint32_t frameResetCount_ = 0;  // the setup's grid resets when the frame was drawn
    bool frameDirty_ = false;
    // What the frame pass drew for each cell, by row and column from 1: the corner, the top
    // edge's fill and the character between the cell and its left neighbour on the label line.
    GlyphTable cornerGlyph_{};
    GlyphTable topEdgeGlyph_{};
    GlyphTable leftEdgeGlyph_{};
};

}  // namespace talvo
