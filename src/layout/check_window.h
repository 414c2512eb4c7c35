// The screen of the keyboard check: the layout grid of the setup's type (the 4 x 4 pad for the
// keypad, joined caps on the type-5 keyboard) with each key's label, the key to press next
// highlighted, checked keys green when they passed and red when one of their levels failed,
// and below it what to press next, the counts, the last key's result with what was typed
// beside what was expected, a hint, and the Skip and Done buttons. The keyboard's keys never
// reach the view (they are what is checked); the mouse picks a key to press again and presses
// the buttons, which the view reports as commands.
#pragma once

#include <optional>

#include "core/keyboard_setup.h"
#include "layout/key_check.h"
#include "tui/view.h"
#include "tui/window.h"

namespace talvo {

class CheckView : public tui::View {
  public:
    // Screen attributes of checked keys and of the buttons.
    static constexpr tui::Attr kPassColour = 0x2F;    // white on green
    static constexpr tui::Attr kFailColour = 0x4F;    // white on red
    static constexpr tui::Attr kButtonColour = 0x20;  // black on green
    // Where the buttons are (view-local, on line kButtonLine), each kButtonWidth wide.
    static constexpr int kSkipX = 58;
    static constexpr int kDoneX = 68;
    static constexpr int kButtonLine = 17;
    static constexpr int kButtonWidth = 6;

    CheckView(const tui::Rect& bounds, const KeyboardSetup& setup, KeyCheck& check);

    void draw() override;
    tui::Palette getPalette() const override;
    // A click on a key picks it (cmdCheckPicked follows), on a button gives cmdCheckSkip or
    // cmdCheckDone.
    void handleEvent(tui::Event& event) override;

    // The last step judged (shown below the grid), set by whoever feeds the check.
    std::optional<std::size_t> lastJudged;
    // A line about the report (it could not be written), shown with the hint.
    std::string notice;

  private:
    void drawGrid(tui::Attr normal);
    void drawPadGrid(tui::Attr normal);
    // One cell's corner, top edge and left and right lines (and bottom on the last row).
    void drawGridCell(int row, int column, tui::Attr normal);
    // The cell's shape byte as the grid sees it: 0 off the grid and where the type has no shapes.
    std::uint8_t gridShape(int row, int column) const;
    void drawKeys(tui::Attr normal, tui::Attr highlight);
    void drawPanel(tui::Attr normal);
    tui::Attr keyColour(int row, int column, tui::Attr normal, tui::Attr highlight) const;

    const KeyboardSetup& setup_;
    KeyCheck& check_;
};

class CheckWindow : public tui::Window {
  public:
    CheckWindow(const KeyboardSetup& setup, KeyCheck& check);
    CheckView* view() const { return view_; }

  private:
    CheckView* view_ = nullptr;
};

}  // namespace talvo
