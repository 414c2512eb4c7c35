// The layout window's editing aids: every change one undo step, walked with Ctrl-Z and Ctrl-Y
// with the cursor on the key that came back; keys copied, cut and pasted (also to the system
// clipboard); text pasted into the terminal read as keys-file lines.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/key_shape.h"
#include "core/setup_file.h"
#include "keys/definition_text.h"
#include "layout/layout_fixture.h"
#include "layout/scripted_keys.h"
#include "platform/pc_keyboard.h"
#include "support/scripted_ui.h"

namespace talvo::test {
namespace {

using Tokens = std::vector<std::string>;

struct LayoutEditing : LayoutFixture {
    ScriptedUi ui;

    LayoutEditing() { t.ctx.ui = &ui; }
    // The setup as it stands is what its file holds.
    void openEditing() {
        editing.newSetup();
        open();
    }
    void pressShifted(std::uint16_t key) {
        tui::Event e = tui::Event::key(key, kShiftLeft);
        app.handleEvent(e);
        drainPosted();
    }
    void paste(std::string text, bool tooLong = false) {
        tui::Event e = tui::Event::pasted(std::move(text), tooLong);
        app.handleEvent(e);
        drainPosted();
    }
    void moveTo(int row, int column) {
        while (view().cursorKey().row > row)
            press(kbUp);
        while (view().cursorKey().row < row)
            press(kbDown);
        while (view().cursorKey().column > column)
            press(kbLeft);
        while (view().cursorKey().column < column)
            press(kbRight);
    }
    Tokens tokens(int row, int column, KeyLevel level = KeyLevel::lower) {
        return definitionTokens(setup().keyAt(row, column).level(level));
    }
    std::string file() { return encodeSetupFile(setup()); }
};

TEST_F(LayoutEditing, UndoAndRedoWalkTheChangesAndTheCursorGoesToTheirKey) {
    setup().keyAt(1, 1).lower() = "\xF9q\xF9";
    const std::string loaded = file();
    openEditing();
    press(kbDel);
    moveTo(2, 3);
    press(kbAltR);
    const std::string changed = file();
    moveTo(5, 6);

    press(kbCtrlZ);  // the repeat flag
    EXPECT_EQ(view().cursorKey(), (Cursor{2, 3}));
    EXPECT_EQ(setup().keyAt(2, 3).repeatLevels, 0);
    press(kbCtrlZ);  // the Del
    EXPECT_EQ(view().cursorKey(), (Cursor{1, 1}));
    EXPECT_EQ(tokens(1, 1), (Tokens{"q"}));
    EXPECT_EQ(text(2, 2, 5), "  q  ");
    EXPECT_EQ(file(), loaded);
    EXPECT_FALSE(editing.unsaved());  // back where the file is
    press(kbCtrlZ);                   // nothing left: nothing happens
    EXPECT_EQ(view().cursorKey(), (Cursor{1, 1}));

    press(kbCtrlY);
    EXPECT_TRUE(tokens(1, 1).empty());
    pressShifted(kbCtrlZ);  // Ctrl-Shift-Z redoes too
    EXPECT_EQ(view().cursorKey(), (Cursor{2, 3}));
    EXPECT_EQ(file(), changed);
    EXPECT_TRUE(editing.unsaved());
    EXPECT_TRUE(app.commands.empty());  // none of the keys went on to the application
}

// Unsaved is judged by content: a change made and made back leaves nothing to save, wherever
// the history stands.
TEST_F(LayoutEditing, AChangeMadeBackLeavesNothingUnsaved) {
    openEditing();
    press(kbAltR);
    EXPECT_TRUE(editing.unsaved());
    press(kbAltR);
    EXPECT_EQ(editing.history().undoCount(), 2u);
    EXPECT_FALSE(editing.unsaved());
    press(kbCtrlZ);
    EXPECT_TRUE(editing.unsaved());
    editing.saved();  // the file holds the toggled flag now
    EXPECT_FALSE(editing.unsaved());
    press(kbCtrlZ);
    EXPECT_TRUE(editing.unsaved());
    press(kbCtrlY);
    EXPECT_FALSE(editing.unsaved());
    editing.newSetup(false);  // a keys file merged: not what the file holds
    EXPECT_TRUE(editing.unsaved());
}

TEST_F(LayoutEditing, EachDefinitionStoredIsOneStepAndSoIsAFuncRole) {
    setup().keyAt(1, 1).definition[1] = "\xF9old\xF9";
    openEditing();
    vt.type("2");
    keys.key(0x1E78, "x");
    keys.key(kbDown, "\x19");  // stores Func1
    keys.key(0x1E79, "y");
    keys.key(kbEnter, "\x11\xC4\xD9");  // stores Func2
    press(kbEnter);
    vt.type("4");  // then makes it the Func1 key
    press(kbEnter);
    EXPECT_EQ(editing.history().undoCount(), 3u);

    press(kbCtrlZ);
    EXPECT_EQ(tokens(1, 1, KeyLevel::func2), (Tokens{"y"}));
    press(kbCtrlZ);
    EXPECT_TRUE(tokens(1, 1, KeyLevel::func2).empty());
    EXPECT_EQ(tokens(1, 1, KeyLevel::func1), (Tokens{"old", "x"}));
    press(kbCtrlZ);
    EXPECT_EQ(tokens(1, 1, KeyLevel::func1), (Tokens{"old"}));
}

TEST_F(LayoutEditing, AShapeIsOneStepWithTheKeysItTookOverAndItsFrameComesBack) {
    setup().options.keyboardType = KeyboardType::cherry;
    setup().keyAt(2, 2).lower() = "\xF9x\xF9";
    setup().keyAt(3, 2).lower() = "\xF9y\xF9";
    const std::string loaded = file();
    const std::string singleEdge = "\xC5\xC4\xC4\xC4\xC4\xC4\xC5";
    openEditing();
    EXPECT_EQ(text(7, 5, 7), singleEdge);
    moveTo(2, 2);
    vt.type("2");  // tall
    press(kbF9);
    ui.answers = {Answer::yes};
    press(kbEnter);
    EXPECT_EQ(text(7, 5, 7), "\xB4     \xC3");
    moveTo(1, 1);
    press(kbCtrlZ);
    EXPECT_EQ(view().cursorKey(), (Cursor{2, 2}));
    EXPECT_EQ(file(), loaded);
    EXPECT_EQ(text(7, 5, 7), singleEdge);
    press(kbCtrlY);
    EXPECT_EQ(keyShape(setup(), 3, 2), kShapeTallLower);
    EXPECT_EQ(text(7, 5, 7), "\xB4     \xC3");
}

TEST_F(LayoutEditing, CopyCutAndPasteCarryTheDefinitionsCodeAndRepeatButNoShape) {
    setup().options.keyboardType = KeyboardType::cherry;
    KeyEntry& source = setup().keyAt(1, 1);
    source.lower() = "\xF9>\xF9";  // programmed by its code
    source.definition[2] =
        "\xF9"
        "F1\xF9"
        "a\xF9";
    source.keyCode = "\x1C\x01";
    source.repeatLevels = 0x05;
    setup().keyAt(1, 2).shape = kJoinRight;  // a wide key with a stray definition in its half
    setup().keyAt(1, 3).shape = kJoinLeft;
    setup().keyAt(1, 3).lower() = "\xF9z\xF9";
    openEditing();
    press(kbCtrlC);
    ASSERT_TRUE(window);  // Ctrl-C copies: it ends nothing
    EXPECT_TRUE(app.commands.empty());
    EXPECT_EQ(vt.clipboard(), "1,1,1,>\n1,1,3,[F1]a\n");  // keys-file lines

    press(kbRight);
    press(kbCtrlV);  // onto the wide key: the whole cap as Del clears it, the origin takes it
    const KeyEntry& pasted = setup().keyAt(1, 2);
    EXPECT_EQ(pasted.definition, source.definition);
    EXPECT_EQ(pasted.keyCode, source.keyCode);
    EXPECT_EQ(pasted.repeatLevels, 0x05);
    EXPECT_EQ(pasted.shape, kJoinRight);
    EXPECT_TRUE(setup().keyAt(1, 3).lower().empty());
    press(kbCtrlZ);
    EXPECT_EQ(tokens(1, 3), (Tokens{"z"}));
    EXPECT_TRUE(setup().keyAt(1, 2).lower().empty());

    // Cut: a copy, then the key cleared as Del clears it; Shift-Ins puts it back.
    moveTo(1, 1);
    setup().keyAt(1, 1).lower() = "\xF9w\xF9";
    pressShifted(kbDel);
    EXPECT_TRUE(setup().keyAt(1, 1).lower().empty());
    EXPECT_EQ(vt.clipboard(), "1,1,1,w\n1,1,3,[F1]a\n");
    press(kbIns);  // Ins alone pastes nothing
    EXPECT_TRUE(setup().keyAt(1, 1).lower().empty());
    pressShifted(kbIns);
    EXPECT_EQ(tokens(1, 1), (Tokens{"w"}));
    const int copies = vt.copies();
    setup().keyAt(2, 1) = KeyEntry{};
    moveTo(2, 1);
    press(kbCtrlIns);  // an empty key: nothing for the clipboard
    EXPECT_EQ(vt.copies(), copies);
}

TEST_F(LayoutEditing, PastedTextIsReadAsKeysFileLinesAllOrNothingInOneStep) {
    setup().keyAt(1, 2).lower() = "\xF9q\xF9";
    const std::string loaded = file();
    openEditing();
    paste("1,2,1,[F1]\r9,1,1,x\r1,3,2,y\r");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Error !! Keys input file error in line 2 !!\r\rRow not in range !!\r");
    EXPECT_EQ(file(), loaded);
    EXPECT_FALSE(editing.history().canUndo());

    paste("1,2,1,[F1]\r\n7,12,1,x\r\n1,3,2,y\r\n");
    EXPECT_EQ(tokens(1, 2), (Tokens{"F1"}));
    EXPECT_EQ(tokens(7, 12), (Tokens{"x"}));
    EXPECT_EQ(tokens(1, 3, KeyLevel::func1), (Tokens{"y"}));
    EXPECT_EQ(text(8, 2, 5), " F1  ");
    EXPECT_EQ(editing.history().undoCount(), 1u);
    press(kbCtrlZ);
    EXPECT_EQ(file(), loaded);
    EXPECT_EQ(view().cursorKey(), (Cursor{1, 2}));  // the first key it changed

    moveTo(3, 4);
    paste("[Enter]");  // a definition alone: the cursor key's Lower
    EXPECT_EQ(tokens(3, 4), (Tokens{"Enter"}));
    ui.boxes.clear();
    paste("", true);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\rPasted text too long !!\r\rNothing was changed.");
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::error);
}

TEST_F(LayoutEditing, WhileAShapeMovesPastesAndTheHistoryKeysDoNothing) {
    setup().options.keyboardType = KeyboardType::cherry;
    openEditing();
    press(kbDel);
    setup().keyAt(1, 1).lower() = "\xF9q\xF9";
    vt.type("3");
    press(kbF9);
    ASSERT_TRUE(view().shapeMoveMode());
    paste("[Enter]");
    press(kbCtrlV);
    press(kbCtrlZ);
    EXPECT_EQ(tokens(1, 1), (Tokens{"q"}));
    EXPECT_TRUE(view().shapeMoveMode());
    EXPECT_TRUE(app.commands.empty());
}

}  // namespace
}  // namespace talvo::test
