/*
 * Lets the user edit the setup's keyboard options in a modal dialog. configureKeyboard() copies
 * the options into a data record, runs the dialog over it and copies the record back unless the
 * dialog was cancelled, so the setup stays untouched while the user edits. The field indices, the
 * order in which the controls are inserted and the two record functions describe one layout and
 * have to change together.
 */
#include "ui/keyboard_config_dialog.h"

#include <string>
#include <vector>

#include "core/commands.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "ui/talvo_application.h"

namespace talvo {
namespace {

// Both delays hold the text as typed, three characters at most.
constexpr std::size_t kDelayLength = NumberText::kCapacity;

// The data record's fields, in the order of the controls.
constexpr std::size_t kType = 0;
// Labels and buttons take no field: five input controls, five fields. The language is last because
// it is inserted last, though it stands at the top right.
constexpr std::size_t kClick = 1;
constexpr std::size_t kMacroDelay = 2;
constexpr std::size_t kKeyDelay = 3;
constexpr std::size_t kLanguage = 4;
constexpr std::size_t kFieldCount = 5;

}  // namespace

// Each control is inserted before its label, because the label needs the pointer that insert()
// returns; the dialog owns the views from then on.
std::unique_ptr<tui::Dialog> buildKeyboardConfigDialog() {
    using tui::Rect;
    auto d = std::make_unique<tui::Dialog>(Rect(0, 0, 62, 20), "Keyboard Configure");
    d->options |= tui::ofCentered;
    d->helpCtx = hcKeyboardConfigure;

    // Six names fill the six rows from 3 to 9, so a further type needs a taller rectangle. The
    // order of the names has to agree with typeNumber() and keyboardTypeOf(), which translate the
    // chosen number.
    auto type = std::make_unique<tui::RadioButtons>(
        Rect(3, 3, 34, 9),
        std::vector<std::string>{"~N~o macros", "~R~educed Macros", "~O~RVEK-E Preh Matrix",
                                 "~R~eserved", "~S~late-Keypad 4X4", "~O~RVEK-E Cherry keys"});
    type->helpCtx = hcKeyboardType;
    tui::View* typeView = d->insert(std::move(type));
    d->insert(std::make_unique<tui::Label>(Rect(2, 2, 16, 3), "Keyboard type", typeView));

    auto click = std::make_unique<tui::RadioButtons>(
        Rect(3, 11, 34, 13),
        std::vector<std::string>{"~N~o key click buzzer", "~S~hort beep on click"});
    click->helpCtx = hcKeyClick;
    tui::View* clickView = d->insert(std::move(click));
    d->insert(std::make_unique<tui::Label>(Rect(2, 10, 24, 11), "Key Click Buzzer", clickView));

    // The limit is the capacity of the NumberText that receives the text, so what is typed fits.
    // No validator is set, so the text is not checked as a number here.
    auto macroDelay = std::make_unique<tui::InputLine>(Rect(27, 14, 32, 15), kDelayLength);
    macroDelay->helpCtx = hcMacroPlayDelay;
    tui::View* macroView = d->insert(std::move(macroDelay));
    d->insert(
        std::make_unique<tui::Label>(Rect(2, 14, 27, 15), "~M~acro play delay (1ms)", macroView));

    auto keyDelay = std::make_unique<tui::InputLine>(Rect(27, 15, 32, 16), kDelayLength);
    keyDelay->helpCtx = hcKeyDelayTime;
    tui::View* keyDelayView = d->insert(std::move(keyDelay));
    d->insert(
        std::make_unique<tui::Label>(Rect(2, 15, 27, 16), "~D~elay key time (10ms)", keyDelayView));

    // The order has to agree with languageNumber() and languageOfNumber(). The marked letters are
    // all different, hence K for UK beside U for USA, and Z for Switzerland beside S for Spain.
    auto language = std::make_unique<tui::RadioButtons>(
        Rect(38, 3, 58, 12),
        std::vector<std::string>{"~U~SA", "U~K~", "~S~PAIN", "~I~TALY", "~G~ERMANY", "~F~RANCE",
                                 "~B~ELGIUM", "SWIT~Z~ERLAND", "~P~OLISH"});
    language->helpCtx = hcLanguage;
    tui::View* languageView = d->insert(std::move(language));
    d->insert(std::make_unique<tui::Label>(Rect(37, 2, 60, 3), "Keyboard language", languageView));

    d->insert(
        std::make_unique<tui::Button>(Rect(17, 17, 27, 19), "O~K~", tui::cmdOK, tui::bfDefault));
    d->insert(std::make_unique<tui::Button>(Rect(28, 17, 38, 19), "Cancel", tui::cmdCancel,
                                            tui::bfNormal));
    // Done after all the inserts, so that the focus starts on the first control whatever was
    // inserted last.
    typeView->select();
    return d;
}

// The delays travel as text, the other three fields as numbers, matching the asText() and
// asNumber() calls that read them back.
tui::DataRecord keyboardOptionsRecord(const KeyboardOptions& options) {
    tui::DataRecord r(kFieldCount);
    r[kType] = typeNumber(options.keyboardType);
    r[kClick] = options.keyClick;
    r[kMacroDelay] = options.macroPlayDelay.str();
    r[kKeyDelay] = options.keyDelayTime.str();
    r[kLanguage] = languageNumber(options.language);
    return r;
}

void storeKeyboardOptionsRecord(const tui::DataRecord& record, KeyboardOptions& options) {
    // A record with fewer than five fields is ignored as a whole, so the options are never left
    // half updated.
    if (record.size() < kFieldCount) return;
    options.keyboardType = keyboardTypeOf(tui::asNumber(record[kType]));
    options.keyClick = tui::asNumber(record[kClick]);
    options.macroPlayDelay = tui::asText(record[kMacroDelay]);
    options.keyDelayTime = tui::asText(record[kKeyDelay]);
    options.language = languageOfNumber(tui::asNumber(record[kLanguage]));
}

bool configureKeyboard(TalvoApplication& app, Context& ctx) {
    auto dialog = buildKeyboardConfigDialog();
    tui::DataRecord record = keyboardOptionsRecord(ctx.setup.options);
    // Any result other than cmdCancel counts as acceptance.
    if (app.executeDialog(*dialog, &record) == tui::cmdCancel) return false;
    storeKeyboardOptionsRecord(record, ctx.setup.options);
    // The keypad mode is derived from the type and stored apart from it, so it has to be set anew
    // whenever the type may have changed.
    ctx.setup.keypadMode = keyboardTypeTraits(ctx.setup.options.keyboardType).keypad;
    app.updateStatusTitle();
    return true;
}

}  // namespace talvo
