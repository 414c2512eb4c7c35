// Defining a key in the layout window: the key menu, the definition editor over the panel line,
// its mode indicator, and what is stored.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "layout/layout_fixture.h"
#include "layout/scripted_keys.h"
#include "tui/commands.h"

namespace talvo::test {
namespace {

struct KeyEditing : LayoutFixture {
    void openWithEditor() { open(); }
};

TEST_F(KeyEditing, EnterOpensTheMenuAndTheEditorStoresTheKeysPressed) {
    openWithEditor();
    vt.type("1");  // the key menu's first item
    keys.key(0x1E61, "a", [this] {
        EXPECT_TRUE(keys.rawKeyCapture());  // for the whole loop
        app.flushScreen();
        EXPECT_EQ(vt.text(60, 21, 8), " Mode : ");
        EXPECT_EQ(vt.attr(60, 21), 0x1E);
        EXPECT_EQ(vt.text(68, 21, 11), " Key Entry ");
        EXPECT_EQ(vt.attr(68, 21), 0x4E);
        EXPECT_EQ(vt.text(60, 22, 19), "(Scrl toggles Mode)");
        // The other panel lines still show beneath the editor.
        EXPECT_EQ(vt.text(3, 19, 10), "Func1 def:");
    });
    keys.key(0x3B00, "F1", [this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(68, 21, 11), " Editing   ");
        EXPECT_EQ(vt.text(13, 18, 4),
                  "\xF9"
                  "a\xF9 ");
    });
    keys.key(kbEnter, "\x11\xC4\xD9");
    press(kbEnter);
    EXPECT_EQ(setup().keyAt(1, 1).lower(),
              "\xF9"
              "a\xF9"
              "F1\xF9");
    EXPECT_TRUE(keys.steps.empty());
    // The editor is gone and the panel shows the new definition.
    EXPECT_EQ(text(12, 16, 7),
              "\xF9"
              "a\xF9"
              "F1\xF9 ");
    EXPECT_EQ(text(60 - 1, 21 - 2, 8), std::string(8, ' '));
    EXPECT_TRUE(commandEnabledNow(tui::cmdHelp));
    EXPECT_FALSE(keys.rawKeyCapture());
}

TEST_F(KeyEditing, DownStoresAndMovesToTheNextLevelEscStops) {
    setup().keyAt(1, 1).definition[1] = "\xF9old\xF9";
    openWithEditor();
    vt.type("2");
    keys.key(0x1E78, "x");
    keys.key(kbDown, "\x19", [this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(13, 19, 8), "\xF9old\xF9x\xF9 ");  // the Func1 line
    });
    keys.key(0x1E79, "y", [this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(13, 20, 5), "     ");  // the Func2 editor opened empty, one line down
    });
    keys.key(kbEsc, "Esc");
    press(kbEnter);
    EXPECT_EQ(setup().keyAt(1, 1).definition[1], "\xF9old\xF9x\xF9");
    EXPECT_TRUE(setup().keyAt(1, 1).definition[2].empty());
}

TEST_F(KeyEditing, TheNextEditorOpensOverAPanelThatShowsWhatWasStored) {
    setup().keyAt(1, 1).definition[0] = "\xF9old\xF9";
    setup().keyAt(1, 1).definition[1] =
        "\xF9"
        "f1\xF9";
    openWithEditor();
    vt.type("3");
    keys.key(0x1E61, "a");  // into the empty Func2
    keys.key(0x3062, "b");
    keys.key(kbUp, "\x18");
    const std::string func2 =
        "\xF9"
        "a\xF9"
        "b\xF9 ";
    keys.key(kbUp, "\x18", [&] {  // in the Func1 editor
        app.flushScreen();
        EXPECT_EQ(vt.text(13, 20, 6), func2);  // the Func2 line beneath it
    });
    keys.key(0x2E63, "c", [&] {  // in the Lower editor
        app.flushScreen();
        EXPECT_EQ(vt.text(13, 20, 6), func2);
    });
    keys.key(kbEnter, "\x11\xC4\xD9");
    press(kbEnter);
    EXPECT_EQ(setup().keyAt(1, 1).lower(),
              "\xF9old\xF9"
              "c\xF9");
    EXPECT_EQ(text(12, 18, 6), func2);
    // Two Lower tokens and upper levels: the key's label is "<#>".
    EXPECT_EQ(text(2, 2, 5), " <#> ");
}

TEST_F(KeyEditing, AltRInTheEditorTogglesTheLevelsRepeatOfTheKeyItDefines) {
    openWithEditor();
    press(kbRight);
    press(kbDown);  // key 2,2
    vt.type("3");
    keys.key(0x1E7A, "z");  // an empty definition takes its first key as a token
    keys.key(0x1300, "AltR");
    keys.key(kbEnter, "\x11\xC4\xD9", [this] {
        app.flushScreen();
        EXPECT_EQ(vt.text(54, 20, 5), "(rpt)");
        EXPECT_EQ(vt.attr(54, 20), 0x4E);
    });
    press(kbEnter);
    EXPECT_EQ(setup().keyAt(2, 2).repeatLevels, 0x04);
    EXPECT_EQ(setup().keyAt(2, 2).definition[2], "\xF9z\xF9");
    EXPECT_EQ(setup().keyAt(1, 1).repeatLevels, 0);
    EXPECT_EQ(text(53, 18, 5), "(rpt)");
}

}  // namespace
}  // namespace talvo::test
