// Dialogs and controls driven by scripted keys and mouse events, with the data record.
#include "tui/dialog.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/history.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/static_text.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

// A dialog in the shape of the keyboard configuration: radio buttons, two three-character
// input lines (one with a range validator), check boxes, OK and Cancel.
struct ConfigDialog {
    std::unique_ptr<Dialog> d = std::make_unique<Dialog>(Rect(0, 0, 62, 20), "Keyboard Configure");
    RadioButtons* type;
    Label* typeLabel;
    InputLine* delay;
    Label* delayLabel;
    InputLine* range;
    CheckBoxes* tracks;
    Button* ok;
    ConfigDialog() {
        d->options |= ofCentered;
        type = d->insert(std::make_unique<RadioButtons>(
            Rect(3, 3, 34, 9),
            std::vector<std::string>{"~N~o macros", "~R~educed Macros", "~O~RVEK-E Preh Matrix",
                                     "~R~eserved", "~S~late-Keypad 4X4", "~O~RVEK-E Cherry keys"}));
        typeLabel = d->insert(std::make_unique<Label>(Rect(2, 2, 16, 3), "Keyboard type", type));
        delay = d->insert(std::make_unique<InputLine>(Rect(27, 14, 32, 15), 3));
        delayLabel = d->insert(
            std::make_unique<Label>(Rect(2, 14, 27, 15), "~M~acro play delay (1ms)", delay));
        range = d->insert(std::make_unique<InputLine>(Rect(27, 15, 32, 16), 3,
                                                      std::make_unique<RangeValidator>(1, 255)));
        d->insert(std::make_unique<Label>(Rect(2, 15, 27, 16), "~D~ata play delay (1ms)", range));
        tracks = d->insert(std::make_unique<CheckBoxes>(
            Rect(38, 3, 60, 7),
            std::vector<std::string>{"Read ISO Track ~1~", "Read ISO Track ~2~", "Read AAMVA 1"}));
        ok = d->insert(std::make_unique<Button>(Rect(17, 17, 27, 19), "O~K~", cmdOK, bfDefault));
        d->insert(std::make_unique<Button>(Rect(28, 17, 38, 19), "Cancel", cmdCancel, bfNormal));
    }
};

using Record = DataRecord;
Record sample() {
    return {std::uint16_t{2}, std::string("5"), std::string("100"), std::uint16_t{1}};
}

TEST_F(TuiTest, DialogLooksClassic) {
    ConfigDialog c;
    term.action([&] {
        app.flushScreen();
        // Centred on the desktop: columns 9 to 70, screen rows 2 to 21.
        EXPECT_EQ(term.text(9, 2, 4), "\xC9\xCD[\xFE");
        EXPECT_EQ(term.attr(9, 2), 0x7F);   // active dialog frame
        EXPECT_EQ(term.attr(12, 2), 0x7A);  // close icon
        EXPECT_EQ(term.text(12, 5, 16), " ( ) No macros  ");
        EXPECT_EQ(term.text(12, 7, 18), " (\x07) ORVEK-E Preh ");  // the marked radio button
        EXPECT_EQ(term.attr(12, 5), 0x30);                         // cluster colours
        EXPECT_EQ(term.attr(17, 6), 0x3E);                         // hot letter R
        EXPECT_EQ(term.text(47, 5, 5), " [X] ");
        EXPECT_EQ(term.text(11, 16, 25), " Macro play delay (1ms)  ");
        EXPECT_EQ(term.attr(12, 16), 0x7E);  // label hot letter
        EXPECT_EQ(term.attr(13, 16), 0x70);
        EXPECT_EQ(term.text(36, 16, 5), " 5   ");
        EXPECT_EQ(term.attr(36, 16), 0x1F);  // input line
        EXPECT_EQ(term.attr(37, 16), 0x1F);
        // OK is the default button: black on green face, light cyan title, shadow.
        EXPECT_EQ(term.text(26, 19, 10), std::string("   OK    ") + "\xDC");
        EXPECT_EQ(term.attr(26, 19), 0x2B);
        EXPECT_EQ(term.attr(30, 19), 0x2E);  // K, the hot letter
        EXPECT_EQ(term.attr(35, 19), 0x70);
        EXPECT_EQ(term.text(26, 20, 10), std::string(" ") + std::string(9, '\xDF'));
        EXPECT_EQ(term.attr(37, 19), 0x20);  // Cancel: normal button
        // The label of the focused radio buttons is lit.
        EXPECT_TRUE(c.typeLabel->lit());
        EXPECT_EQ(term.attr(12, 4), 0x7F);
        EXPECT_EQ(term.attr(72, 5), 0x08);  // shadow of the dialog
    });
    term.key(kbEsc);
    Record r = sample();
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdCancel);
}

TEST_F(TuiTest, DataRecordIsWrittenBackUnlessCancelled) {
    {
        ConfigDialog c;
        Record r = sample();
        term.keys({kbDown, kbTab});  // type 3, then the delay line (its text selected)
        term.type("42");
        term.keys({kbTab, kbTab});  // range line, then the check boxes
        term.type(" ");             // toggles track 1
        term.key(kbEnter);          // the default button
        EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
        EXPECT_EQ(
            r, (Record{std::uint16_t{3}, std::string("42"), std::string("100"), std::uint16_t{0}}));
    }
    {
        ConfigDialog c;
        Record r = sample();
        term.key(kbDown);
        term.key(kbEsc);
        EXPECT_EQ(app.executeDialog(*c.d, &r), cmdCancel);
        EXPECT_EQ(r, sample());
    }
}

TEST_F(TuiTest, HotLettersFocusAndPressTheFirstMatch) {
    ConfigDialog c;
    Record r = sample();
    term.key(kbAltR);  // the first of the two R items
    term.action([&] { EXPECT_EQ(c.type->value, 1); });
    term.type("o");  // plain letter: the radio buttons take no text, so it chooses too
    term.action([&] { EXPECT_EQ(c.type->value, 2); });
    term.key(kbAltM);  // the label focuses its input line and lights up
    term.action([&] {
        EXPECT_EQ(c.d->current(), c.delay);
        EXPECT_TRUE(c.delayLabel->lit());
        EXPECT_FALSE(c.typeLabel->lit());
    });
    term.type("k");  // the input line takes the letter as text; it does not press OK
    term.action([&] { EXPECT_EQ(c.delay->data, "k"); });
    term.key(kbAltK);  // presses OK from anywhere
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
    EXPECT_EQ(asText(r[1]), "k");
}

TEST_F(TuiTest, InputLineRefusesTypingPastItsLengthAndEdits) {
    ConfigDialog c;
    Record r = sample();
    term.key(kbAltM);
    term.type("1234");  // the fourth character is refused
    term.action([&] { EXPECT_EQ(c.delay->data, "123"); });
    term.keys({kbLeft, kbBack, kbHome, kbDel});
    term.action([&] { EXPECT_EQ(c.delay->data, "3"); });
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
    EXPECT_EQ(asText(r[1]), "3");
}

TEST_F(TuiTest, TextPastedIntoTheTerminalIsTypedIntoTheFocusedInputLineOnly) {
    ConfigDialog c;
    Record r = sample();
    term.bytes("\x1b[200~n\x1b[201~");  // on the radio buttons: no hot letter, no key at all
    term.key(kbAltM);
    term.bytes("\x1b[200~42\r9\x1b[201~");  // up to the line end, replacing the selection
    term.action([&] {
        EXPECT_EQ(c.type->value, 2u);
        EXPECT_EQ(c.delay->data, "42");
    });
    term.key(kbAltD);
    term.bytes("\x1b[200~7x8\x1b[201~");  // up to the first character the validator refuses
    term.action([&] { EXPECT_EQ(c.range->data, "7"); });
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
    EXPECT_EQ(asText(r[1]), "42");
}

TEST_F(TuiTest, InputLineScrollsAndSelectsWithTheMouse) {
    Dialog d(Rect(0, 0, 40, 8), "");
    auto* line = d.insert(std::make_unique<InputLine>(Rect(2, 2, 10, 3), 30));
    d.insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~K~", cmdOK, bfDefault));
    Record r{std::string("")};
    term.type("abcdefghijkl");
    term.action([&] {
        EXPECT_EQ(line->firstPos, 6);  // scrolled so that the cursor stays inside
        app.flushScreen();
        const Point o = line->makeGlobal({0, 0});
        EXPECT_EQ(term.cells().at(o.x, o.y).ch, 0x11);  // more text to the left
        EXPECT_EQ(term.text(o.x + 1, o.y, 6), "ghijkl");
    });
    term.key(kbHome);
    // The line starts at screen column 2, row 3: drag over "bc".
    term.mouse(MouseAction::press, 4, 3);
    term.mouse(MouseAction::move, 6, 3);
    term.mouse(MouseAction::release, 6, 3);
    term.action([&] {
        EXPECT_EQ(line->selStart, 1);
        EXPECT_EQ(line->selEnd, 3);
    });
    term.type("X");  // replaces the selection
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(d, &r), cmdOK);
    EXPECT_EQ(asText(r[0]), "aXdefghijkl");
}

TEST_F(TuiTest, RangeValidatorReportsOutOfRangeAndKeepsTheDialogOpen) {
    ConfigDialog c;
    Record r = sample();
    term.key(kbAltD);  // the range-checked line
    term.type("a");    // not a digit: refused while typing
    term.action([&] { EXPECT_EQ(c.range->data, "100"); });
    term.type("256");
    term.key(kbEnter);
    term.action([&] {
        app.flushScreen();
        // The error box is up.
        EXPECT_TRUE(talvo::test::screenShows(term, "Value not in the range 1 to 255"));
        EXPECT_TRUE(talvo::test::screenShows(term, " Error "));
    });
    term.key(kbEnter);  // OK in the error box
    term.action([&] {
        EXPECT_EQ(c.d->current(), c.range);  // focus back on the line, the dialog still open
        EXPECT_EQ(c.range->data, "256");
    });
    term.keys({kbBack, kbBack, kbBack});
    term.type("0");
    term.key(kbEnter);
    term.key(kbEnter);  // 0 is refused as well
    term.keys({kbBack});
    term.type("7");
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
    EXPECT_EQ(asText(r[2]), "7");
}

TEST_F(TuiTest, ButtonsPressByMouseAndFocusedButtonsTakeEnter) {
    ConfigDialog c;
    Record r = sample();
    term.click(29, 19);  // the OK button of the centred dialog
    EXPECT_EQ(app.executeDialog(*c.d, &r), cmdOK);
    ConfigDialog c2;
    for (int i = 0; i < 5; ++i)
        term.key(kbTab);  // to Cancel, which takes over Enter while focused
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(*c2.d, &r), cmdCancel);
}

TEST_F(TuiTest, HistoryListsRememberConfirmedTextPerId) {
    app.histories().clear();
    auto build = [](Dialog& d) {
        auto* line = d.insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 20));
        d.insert(std::make_unique<History>(Rect(20, 2, 23, 3), line, 7));
        d.insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~K~", cmdOK, bfDefault));
        return line;
    };
    for (const char* text : {"first", "second"}) {
        Dialog d(Rect(0, 0, 40, 8), "");
        build(d);
        term.type(text);
        term.key(kbEnter);
        app.executeDialog(d);
    }
    EXPECT_EQ(app.histories().list(7), (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(app.histories().list(8).empty());
    Dialog d(Rect(0, 0, 40, 8), "");
    InputLine* line = build(d);
    term.keys({kbDown, kbDown, kbEnter});  // opens the list, goes to the older entry, takes it
    term.action([&] { EXPECT_EQ(line->data, "first"); });
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(d), cmdOK);
}

struct BoxCase {
    unsigned buttons;
    std::vector<std::uint16_t> keys;
    std::uint16_t answer;
};

TEST_F(TuiTest, MessageBoxesAnswerWithTheButtonsCommand) {
    const BoxCase cases[] = {
        {kButtonYes | kButtonCancel, {kbEnter}, cmdYes},
        {kButtonYes | kButtonCancel, {kbTab, kbEnter}, cmdCancel},
        {kButtonYes | kButtonNo, {kbAltN}, cmdNo},
        {kButtonYes | kButtonNo, {'n'}, cmdNo},
        {kButtonOK, {kbEsc}, cmdCancel},
        {kButtonOK | kButtonCancel, {kbEnter}, cmdOK},
    };
    for (const BoxCase& c : cases) {
        for (auto k : c.keys)
            term.key(k < 0x100 ? charKeyCode(static_cast<unsigned char>(k), 0) : k);
        EXPECT_EQ(messageBox("Text", MessageKind::confirmation, c.buttons), c.answer);
    }
}

TEST_F(TuiTest, MessageBoxShowsKindTextLinesAndButtons) {
    term.action([&] {
        app.flushScreen();
        // Centred on the desktop: 40 x 9 at desktop (20, 7), screen row 8.
        EXPECT_EQ(term.text(20, 8, 40).substr(0, 1), "\xC9");
        EXPECT_NE(term.text(20, 8, 40).find(" Information "), std::string::npos);
        EXPECT_EQ(term.text(23, 10, 20), "Found Key Shape defi");
        EXPECT_EQ(term.text(23, 11, 5), "     ");
        EXPECT_EQ(term.text(23, 12, 29), "Clear shapes & enter layout ?");
        EXPECT_NE(term.text(14).find("Yes"), std::string::npos);
        EXPECT_NE(term.text(14).find("Cancel"), std::string::npos);
    });
    term.key(kbEsc);
    EXPECT_EQ(messageBox("Found Key Shape definitions !!\r\rClear shapes & enter layout ?",
                         MessageKind::information, kButtonYes | kButtonCancel),
              cmdCancel);
    // In a given rectangle of the desktop.
    term.action([&] {
        app.flushScreen();
        EXPECT_EQ(term.cells().at(20, 8).ch, 0xC9);
        EXPECT_EQ(term.cells().at(59, 18).ch, 0xBC);
    });
    term.key(kbEsc);
    EXPECT_EQ(messageBoxRect(Rect(20, 7, 60, 18), "Error !! COM port not found",
                             MessageKind::information, kButtonOK | kButtonCancel),
              cmdCancel);
}

TEST_F(TuiTest, MessageBoxGrowsForTextOfMoreThanFourLines) {
    term.action([&] {
        app.flushScreen();
        // Seven lines: 12 rows, from desktop row 5 (screen row 6) to 16.
        EXPECT_EQ(term.cells().at(20, 6).ch, 0xC9);
        EXPECT_EQ(term.cells().at(59, 17).ch, 0xBC);
        EXPECT_EQ(term.text(23, 14, 23), "No space left on device");
    });
    term.key(kbEsc);
    messageBox("Error writing file\r1\r2\r3\r4\r5\rNo space left on device", MessageKind::error,
               kButtonOK | kButtonCancel);
}

TEST(StaticTextLayout, BreaksWrapsAndCentres) {
    const auto lines = layoutText("\x03TALVO V3.41\r\rone two three four", 10);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "TALVO");
    EXPECT_TRUE(lines[0].centred);
    EXPECT_EQ(lines[1].text, "V3.41");  // a centred line wraps centred
    EXPECT_TRUE(lines[1].centred);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "one two");
    EXPECT_EQ(lines[4].text, "three four");
    EXPECT_EQ(layoutText("abcdefghijkl", 5).size(), 3u);  // long words are cut
}

}  // namespace
}  // namespace talvo::tui::test
