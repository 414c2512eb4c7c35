/*
 * Composes a key definition from pressed keys: each captured key goes with the editing state to
 * editorPass, and the resulting text is copied back to the view. execute() owns that loop and
 * reads its keys straight from the reader. In the stripe-reader dialog handleEvent() starts it,
 * passing the first key through pendingKey_ and turning the ending key into a dialog event. During
 * the loop the view is enlarged to hold the mode indicator, and running_ and unfocused_ change
 * what draw() does.
 */
#include "editor/key_definition_editor.h"

#include <array>

#include "core/commands.h"
#include "editor/extras_menu.h"
#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo {
namespace {

constexpr tui::Attr kIndicator = 0x1E;  // " Mode : " and its hint: yellow on blue
constexpr tui::Attr kModeName = 0x4E;   // the mode's name and "(rpt)": yellow on red
constexpr tui::Attr kRepeatBlank = 0x1F;
constexpr tui::Attr kKeyFieldUnfocused = 0x71;
constexpr int kShownWidth = 40;

// Normal, normal, selected, arrows as an input line; then the disabled colour.
constexpr std::array<std::uint8_t, 6> kEditorPalette = {19, 19, 20, 21, 13, 32};

std::string_view modeName(EditorMode mode) {
    // Each name is 11 characters wide, so a shorter one covers a longer; with the 8 of " Mode : "
    // that makes the 19 cells execute() erases.
    switch (mode) {
        case EditorMode::editing:
            return " Editing   ";
        case EditorMode::keyEntry:
            return " Key Entry ";
        case EditorMode::special:
            return " Special   ";
    }
    return {};
}

}  // namespace

KeyDefinitionEditor::KeyDefinitionEditor(const tui::Rect& bounds, std::string_view text,
                                         const EditorTarget& target,
                                         const KeyboardOptions& keyboard, tui::Application& app,
                                         KeyReader& reader)
    : tui::View(bounds),
      text_(text.substr(0, DefinitionText::kCapacity)),
      target_(target),
      keyboard_(keyboard),
      app_(app),
      reader_(reader) {
    options |= tui::ofSelectable;
}

KeyDefinitionEditor::~KeyDefinitionEditor() {
    // execute() enables help when it returns; repeating it here also covers an editor destroyed
    // after an exception cut the loop short.
    enableCommand(tui::cmdHelp);
    if (app_.menuBar()) app_.menuBar()->drawView();
}

tui::Palette KeyDefinitionEditor::getPalette() const {
    return kEditorPalette;
}

void KeyDefinitionEditor::draw() {
    tui::Attr colour;
    const bool focused = (state & tui::sfFocused) && !unfocused_;
    if (state & tui::sfDisabled)
        colour = mapColor(5);
    else if (focused)
        colour = mapColor(target_.context == EditorContext::stripeReader ? 3 : 4);
    else
        colour = target_.context == EditorContext::stripeReader ? mapColor(1) : kKeyFieldUnfocused;
    seedFromScreen();
    std::string shown = text_.substr(0, kShownWidth);
    shown.resize(kShownWidth, ' ');
    writeStrAttr(0, 0, shown, colour);
    // While the loop runs, execute() places the cursor at the editing position, so draw() leaves
    // it alone.
    if (!running_) {
        tui::View::setCursor(static_cast<int>(std::min<std::size_t>(text_.size(), kShownWidth)), 0);
        showCursor();
    }
}

void KeyDefinitionEditor::seedFromScreen() {
    // Only the field's line is the editor's own; elsewhere (the view grows while its loop runs)
    // it shows what lies beneath, as the screen has it.
    if (seededSize_ == size()) return;
    // Copying once per size keeps later draws at that size from writing over the indicator and the
    // repeat mark.
    seededSize_ = size();
    const tui::CellBuffer& screen = app_.screen();
    for (int y = 0; y < size().y; ++y)
        for (int x = y == 0 ? kShownWidth : 0; x < size().x; ++x) {
            const tui::Point p = makeGlobal({x, y});
            if (screen.inside(p.x, p.y)) writeCell(x, y, screen.at(p.x, p.y));
        }
}

void KeyDefinitionEditor::refresh() {
    drawView();
}

void KeyDefinitionEditor::present() {
    app_.flushScreen();
}

void KeyDefinitionEditor::setState(std::uint16_t flag, bool enable) {
    const std::uint16_t before = state;
    tui::View::setState(flag, enable);
    const std::uint16_t changed = static_cast<std::uint16_t>(before ^ state);
    if (changed & (tui::sfSelected | tui::sfFocused)) {
        if (owner())
            tui::message(owner(), tui::evBroadcast,
                         (state & tui::sfFocused) ? tui::cmdReceivedFocus : tui::cmdReleasedFocus,
                         this);
        refresh();
    }
}

void KeyDefinitionEditor::getData(tui::DataRecord& record, std::size_t& pos) const {
    if (pos < record.size()) record[pos] = text_;
    // The position advances even when the record is too short, so the views after this one keep
    // their slots.
    ++pos;
}

void KeyDefinitionEditor::setData(const tui::DataRecord& record, std::size_t& pos) {
    if (pos < record.size()) text_ = tui::asText(record[pos]).substr(0, DefinitionText::kCapacity);
    ++pos;
    drawView();
}

void KeyDefinitionEditor::showMode(EditorMode mode) {
    writeStrAttr(indicator_.x + 8, indicator_.y, modeName(mode), kModeName);
}

void KeyDefinitionEditor::showRepeat() {
    if (!target_.key) return;
    if (target_.key->repeatLevels & repeatBit())
        writeStrAttr(41, 0, "(rpt)", kModeName);
    else
        writeCharAttr(41, 0, ' ', kRepeatBlank, 5);
}

std::uint8_t KeyDefinitionEditor::repeatBit() const {
    return static_cast<std::uint8_t>(1 << (levelNumber(target_.level) - 1));
}

std::uint16_t KeyDefinitionEditor::execute() {
    // The keys are read directly, so that F1 and lone modifiers become tokens and no help window
    // can open over the Special menu or the keypad question.
    disableCommand(tui::cmdHelp);
    if (app_.menuBar()) app_.menuBar()->drawView();
    // Held until execute() returns, so raw capture also stays on while the Special menu is open.
    const RawKeyCapture capture(reader_);
    running_ = true;
    unfocused_ = false;

    // The view grows so that the mode indicator can be written below the field's line.
    const tui::Rect bounds = getBounds();
    locate(tui::Rect(bounds.a.x, bounds.a.y, bounds.a.x + 78, bounds.a.y + 10));
    if (target_.context == EditorContext::stripeReader) {
        // The row is relative to the field: field 1 gives row 8 and field 4 row 2, so fields two
        // rows apart share one indicator line. Numbers 1 to 4 keep both lines below the field and
        // within the ten rows.
        indicator_ = {28, 10 - 2 * target_.fieldNumber};
        eraseAttr_ = 0x70;
    } else {
        indicator_ = {47, 4 - levelNumber(target_.level)};
        eraseAttr_ = 0x1F;
    }
    writeStrAttr(indicator_.x, indicator_.y, " Mode : ", kIndicator);
    writeStrAttr(indicator_.x, indicator_.y + 1, reader_.modeHint(), kIndicator);

    EditingState s = startEditing(text_);
    bool scroll = reader_.scrollLock();
    std::uint16_t last = 0;
    for (;;) {
        showMode(s.mode);
        // Position 1 is shown at column 0, while any other keeps its own number, such as 3 at
        // column 3.
        tui::View::setCursor(s.cursor == 1 ? 0 : static_cast<int>(s.cursor), 0);
        showCursor();
        // The read below blocks, so everything drawn must reach the screen first.
        present();
        CapturedKey key;
        if (pendingKey_) {
            key = reader_.handedOver(pendingKey_, s.mode);
            pendingKey_ = 0;
        } else {
            key = reader_.read(s.mode);
        }
        last = key.code;
        EditorKey k{key.code, key.name, false};
        // Looked at after the key, because the key just read may be what changed the state. Only a
        // change counts, so a lock already on when the loop starts does not switch the mode.
        const bool now = reader_.scrollLock();
        if (now != scroll) {
            scroll = now;
            k.scrollToggled = true;
        }
        const PassOutcome out = editorPass(s, target_.context, k, [&] {
            return runSpecialMenu(app_, keyboard_, reader_.extraSpecialTokens());
        });
        if (out.toggleRepeat && target_.key) {
            target_.key->repeatLevels ^= repeatBit();
            showRepeat();
        }
        text_ = s.text;
        if (out.ended) {
            // A stripe-reader field takes the text at once.
            if (target_.field && (last == kbEnter || last == kbTab)) *target_.field = text_;
            // Set before the draw below, so a final redraw already has the unfocused colour.
            if (target_.context == EditorContext::keyDefinition && (last == kbUp || last == kbDown))
                unfocused_ = true;
        }
        if (out.redraw) draw();
        if (out.ended) break;
    }

    // Erased while the enlarged view still covers both indicator lines.
    writeCharAttr(indicator_.x, indicator_.y, ' ', eraseAttr_, 19);
    writeCharAttr(indicator_.x, indicator_.y + 1, ' ', eraseAttr_, 19);
    if (target_.context == EditorContext::keyDefinition) hide();
    locate(bounds);
    running_ = false;
    enableCommand(tui::cmdHelp);
    if (app_.menuBar()) app_.menuBar()->drawView();
    present();
    return last;
}

void KeyDefinitionEditor::handleEvent(tui::Event& event) {
    tui::View::handleEvent(event);
    if (target_.context != EditorContext::stripeReader || event.what != tui::evKeyDown ||
        !(state & tui::sfSelected))
        return;
    const std::uint16_t k = event.keyDown.keyCode;
    // These keys stay with the dialog, so they do not start the loop.
    if (k == kbTab || k == kbShiftTab || k == kbEsc) return;
    pendingKey_ = k;
    const std::uint16_t result = execute();
    clearEvent(event);
    // Enter goes on as Tab, just as Tab itself does, so both leave the field the same way; Esc
    // cancels the dialog.
    if (result == kbEsc)
        putEvent(tui::Event::command(tui::cmdCancel));
    else if (result == kbTab || result == kbEnter)
        putEvent(tui::Event::key(kbTab));
}

}  // namespace talvo
