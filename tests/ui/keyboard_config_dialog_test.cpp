// The Keyboard Configure dialog: its controls over the keyboard options, and what OK, Cancel
// and Esc leave behind in the running program.
#include <gtest/gtest.h>

#include "tui/cluster.h"
#include "tui/input_line.h"
#include "ui/keyboard_config_dialog.h"
#include "ui/ui_fixture.h"

namespace talvo::test {
namespace {

using tui::DataValue;
using tui::Rect;

// Reads a control by its kind: a number from a cluster, text from an input line, and an empty
// DataValue from other views.
DataValue valueOf(tui::View* v) {
    if (auto* c = dynamic_cast<tui::Cluster*>(v)) return c->value;
    if (auto* i = dynamic_cast<tui::InputLine*>(v)) return i->data;
    return {};
}
void setValue(tui::View* v, const DataValue& value) {
    if (auto* c = dynamic_cast<tui::Cluster*>(v)) c->value = tui::asNumber(value);
    if (auto* i = dynamic_cast<tui::InputLine*>(v)) i->data = tui::asText(value);
}

TEST(KeyboardConfigDialog, EveryControlShowsItsFieldAndGivesItBack) {
    struct Row {
        std::size_t control;  // in insertion order, which is the record's order
        Rect bounds;
        std::uint16_t help;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // The same reader serves the input options and the stored ones.
        DataValue (*field)(const KeyboardOptions&);
        DataValue changed;
    };
    const Row rows[] = {
        {0, Rect(3, 3, 34, 9), hcKeyboardType,
         [](const KeyboardOptions& o) -> DataValue { return typeNumber(o.keyboardType); },
         std::uint16_t{4}},
        {1, Rect(3, 11, 34, 13), hcKeyClick,
         [](const KeyboardOptions& o) -> DataValue { return o.keyClick; }, std::uint16_t{1}},
        {2, Rect(27, 14, 32, 15), hcMacroPlayDelay,
         [](const KeyboardOptions& o) -> DataValue { return o.macroPlayDelay.str(); },
         std::string("250")},
        {3, Rect(27, 15, 32, 16), hcKeyDelayTime,
         [](const KeyboardOptions& o) -> DataValue { return o.keyDelayTime.str(); },
         std::string("")},
        {4, Rect(38, 3, 58, 12), hcLanguage,
         [](const KeyboardOptions& o) -> DataValue { return languageNumber(o.language); },
         std::uint16_t{3}},
    };
    KeyboardOptions in;
    in.keyboardType = KeyboardType::cherry;
    in.keyClick = 0;
    in.macroPlayDelay = "12";
    in.keyDelayTime = "x7";  // any text is kept as typed
    in.language = KeyboardLanguage::polish;

    auto d = buildKeyboardConfigDialog();
    std::vector<tui::View*> controls;
    // Labels and buttons carry no data and are passed over. What remains are the five controls, in
    // the order the record uses.
    for (tui::View* v : d->children()) {
        if (v->dataSize() > 0) controls.push_back(v);
    }
    // The indexes below rely on this count, so a mismatch must stop the test.
    ASSERT_EQ(controls.size(), std::size(rows));
    EXPECT_EQ(d->title, "Keyboard Configure");
    EXPECT_EQ(d->getBounds(), Rect(0, 0, 62, 20));
    EXPECT_EQ(d->helpCtx, hcKeyboardConfigure);
    EXPECT_EQ(d->current(), controls[0]);  // the focus on the keyboard type
    // First direction: the record fills the controls. Each is compared with its option and then
    // given another value for the way back.
    d->setData(keyboardOptionsRecord(in));
    for (const Row& r : rows) {
        tui::View* control = controls[r.control];
        EXPECT_EQ(control->getBounds(), r.bounds) << r.control;
        EXPECT_EQ(control->helpCtx, r.help) << r.control;
        EXPECT_EQ(valueOf(control), r.field(in)) << r.control;
        setValue(control, r.changed);
    }
    // The copy starts with the old values, so a field that the store function skips keeps its old
    // value and fails against the changed one.
    KeyboardOptions out = in;
    storeKeyboardOptionsRecord(d->getData(), out);
    for (const Row& r : rows)
        EXPECT_EQ(r.field(out), r.changed) << r.control;
}

struct KeyboardConfigure : UiFixture {
    // The layout window greys the dialog's command: it goes first.
    KeyboardConfigure() { vt.key(kbAltF3); }
    // The status line's title shows `typeName` (padded to 15) as the keyboard type.
    bool titleShows(std::size_t snapIndex, const std::string& typeName) const {
        // The bars on both sides make the whole padded field match, not just a part of a longer
        // name.
        return snaps[snapIndex][24].find("\xB3 " + typeName + " \xB3") != std::string::npos;
    }
};

TEST_F(KeyboardConfigure, TheTitleFollowsEveryKeyboardType) {
    std::vector<bool> keypad;
    for (int type = 0; type <= 5; ++type) {
        // Choosing the first type each time makes the number of Down keys equal to the type
        // number, whatever the previous round left.
        vt.keys({kbF6, 'n'});  // the first type, then down to the one wanted
        for (int i = 0; i < type; ++i)
            vt.key(kbDown);
        vt.key(kbEnter);
        snap();
        // The mode is read during the run, because the next round overwrites it.
        vt.action([&] { keypad.push_back(t.ctx.setup.keypadMode); });
    }
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    const char* titles[] = {"No Macros      ", "Reduced Macros ", "ORVEK-E/Preh   ",
                            "Reserved       ", "Slate 4X4 Pad  ", "ORVEK-E/Cherry "};
    for (std::size_t type = 0; type <= 5; ++type) {
        EXPECT_TRUE(titleShows(type, titles[type])) << snaps[type][24];
        // Of the six types, only number 4, the Slate pad, switches the keypad mode on.
        EXPECT_EQ(keypad[type], type == typeNumber(KeyboardType::slatePad)) << type;
    }
    EXPECT_EQ(t.ctx.setup.options.keyboardType, KeyboardType::cherry);
}

TEST_F(KeyboardConfigure, DelaysTakeThreeCharactersAtMost) {
    vt.keys({kbF6, altKeyCode('M')});
    // The fourth character is refused: "1234" leaves "123" and "98a65" leaves "98a". The limit is
    // on length alone, so the letter stays.
    vt.type("1234");
    vt.key(altKeyCode('D'));
    vt.type("98a65");
    snap();
    vt.key(kbEnter);
    quitWithoutSaving();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(t.ctx.setup.options.macroPlayDelay, "123");
    EXPECT_EQ(t.ctx.setup.options.keyDelayTime, "98a");
    // On the screen: the dialog centred on the desktop, the labels and fields in their places.
    const auto& s = snaps[0];
    // The dialog is 62 by 20, so its corner is at column 9, row 2 of the screen. The type buttons
    // at (3, 3) in the dialog therefore appear at column 12, row 5.
    EXPECT_EQ(s[4].substr(11, 14), " Keyboard type");
    EXPECT_EQ(s[4].substr(46, 18), " Keyboard language");
    EXPECT_EQ(s[5].substr(12, 16), " ( ) No macros  ");
    EXPECT_EQ(s[12].substr(11, 17), " Key Click Buzzer");
    EXPECT_EQ(s[16].substr(11, 29), " Macro play delay (1ms)   123");
    EXPECT_EQ(s[17].substr(11, 29), " Delay key time (10ms)    98a");
}

TEST_F(KeyboardConfigure, CancelAndEscChangeNothing) {
    // Two ways out are tried, each after a changed type: Esc at once, then the Cancel button after
    // the delay was edited too.
    vt.keys({kbF6, kbDown, kbEsc});
    vt.keys({kbF6, kbDown, altKeyCode('M')});
    vt.type("77");
    for (int i = 0; i < 4; ++i)
        vt.key(kbTab);  // past the second delay and the language to Cancel
    vt.key(kbEnter);
    snap();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    // These are the values from before the dialog: neither the Down keys nor the 77 reached the
    // options.
    EXPECT_EQ(t.ctx.setup.options.keyboardType, KeyboardType::preh);
    EXPECT_EQ(t.ctx.setup.options.macroPlayDelay, "5");
    EXPECT_FALSE(t.ctx.setup.keypadMode);
    EXPECT_TRUE(titleShows(0, "ORVEK-E/Preh   "));
    EXPECT_EQ(snaps[0][2].find("Keyboard Configure"), std::string::npos);  // the dialog went
}

TEST_F(KeyboardConfigure, F5AndF10DoNotProgramWhileItIsOpen) {
    countProgramRuns();
    // F10 and F5 come while the dialog is open and must not count. Esc closes it, and the last F10
    // shows that the key works again.
    vt.keys({kbF6, kbF10, kbF5, kbEsc, kbF10});
    stopCountingProgramRuns();
    quit();
    EXPECT_EQ(run({"x"}), 0);
    EXPECT_EQ(programRuns, 1);  // the F10 after the dialog
}

}  // namespace
}  // namespace talvo::test
