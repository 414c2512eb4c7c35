// Key caps on a type-5 keyboard: the shape menu, shape-move mode and the override question.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/key_shape.h"
#include "layout/layout_fixture.h"
#include "support/scripted_ui.h"

namespace talvo::test {
namespace {

struct ShapeEditing : LayoutFixture {
    ScriptedUi ui;
    ShapeEditing() {
        t.ctx.ui = &ui;
        setup().options.keyboardType = KeyboardType::cherry;
    }
};

TEST_F(ShapeEditing, MenuPicturesAndTheMovePrompt) {
    open();
    vt.action([this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(28, 9, 24), " Select Shape from Menu ");
        EXPECT_EQ(vt.text(11, 10, 12), " 1. \xDA\xC4\xC4\xC4\xC4\xBF  ");
        EXPECT_EQ(vt.text(11, 11, 12), "    \xB3    \xB3  ");
        EXPECT_EQ(vt.text(11, 12, 12), "    \xC0\xC4\xC4\xC4\xC4\xD9  ");
        EXPECT_EQ(vt.text(23, 14, 12), "    \xC0\xC4\xC4\xC4\xC4\xD9  ");  // the tall key
        EXPECT_EQ(vt.text(35, 10, 17), " 3. \xDA" + std::string(9, '\xC4') + "\xBF  ");
    });
    vt.type("3");
    press(kbF9);
    EXPECT_TRUE(view().shapeMoveMode());
    EXPECT_EQ(view().shapeSelection(), kShapeWide);
    EXPECT_EQ(text(14, 18, 45), " < Move shape to position, and press Enter > ");
    EXPECT_EQ(text(2, 16, 40), std::string(40, ' '));  // no panel
    EXPECT_EQ(text(2, 20, 20), std::string(20, ' '));  // no help line
    EXPECT_EQ(attr(2, 2), 0x71);
    EXPECT_EQ(attr(8, 2), 0x71);  // the block covers two cells
    press(kbRight);               // one cell at a time
    EXPECT_EQ(view().cursorKey().column, 2);
    for (int i = 0; i < 12; ++i)
        press(kbRight);
    EXPECT_EQ(view().cursorKey().column, 11);  // the block stays inside the grid
    press(kbEsc);
    EXPECT_FALSE(view().shapeMoveMode());
    EXPECT_EQ(setup().keyAt(1, 11).shape, 0);
    EXPECT_EQ(text(2, 20, 13), "Del-Clear Key");
    EXPECT_TRUE(window);  // Esc ended the mode, not the window
}

TEST_F(ShapeEditing, EnterAsksAndAppliesOnYes) {
    setup().keyAt(2, 2).lower() = "\xF9x\xF9";
    setup().keyAt(3, 2).lower() = "\xF9y\xF9";
    open();
    vt.type("2");  // tall
    press(kbF9);
    press(kbDown);
    press(kbRight);
    ui.answers = {Answer::yes};
    press(kbEnter);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "New shape overrides background shapes !!\rProceed with shape change (Y/N) ? ");
    EXPECT_EQ(ui.boxes[0].buttons, kButtonYes | kButtonNo);
    EXPECT_EQ(setup().keyAt(2, 2).shape, kJoinBelow);
    EXPECT_EQ(setup().keyAt(3, 2).shape, kJoinAbove);
    EXPECT_TRUE(setup().keyAt(3, 2).lower().empty());  // the new partner is emptied
    EXPECT_FALSE(view().shapeMoveMode());
    // One box: no line between its halves.
    EXPECT_EQ(text(7, 5, 7), "\xB4     \xC3");
    // Del on the lower half (a click puts the cursor there) clears the whole cap.
    vt.click(screen(9, 6).x, screen(9, 6).y);
    vt.key(kbEsc);  // closes the key menu the click opens
    tui::Event e;
    app.getEvent(e);
    app.handleEvent(e);
    EXPECT_EQ(view().cursorKey(), (Cursor{3, 2}));
    press(kbDel);
    EXPECT_TRUE(setup().keyAt(2, 2).lower().empty());
}

TEST_F(ShapeEditing, NoLeavesTheGridAndTheSameShapeAsksNothing) {
    open();
    vt.type("4");
    press(kbF9);
    ui.answers = {Answer::no};
    press(kbEnter);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(setup().keyAt(1, 1).shape, 0);
    vt.type("1");  // single on a single key
    press(kbF9);
    press(kbEnter);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(ShapeEditing, F9DoesNothingOnOtherTypes) {
    setup().options.keyboardType = KeyboardType::preh;
    open();
    press(kbF9);
    EXPECT_FALSE(view().shapeMoveMode());
}

}  // namespace
}  // namespace talvo::test
