#include "editor/key_definition_editor.h"

#include <array>

#include "core/commands.h"
#include "editor/extras_menu.h"
#include "tui/key_codes.h"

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

KeyDefinitionEditor::KeyDefinitionEditor(const tui::Rect& bounds, std::string_view text, int index,
                                         EditorContext context, Context& ctx, tui::Application& app,
                                         KeyReader& reader)
    : tui::View(bounds),
      text_(text.substr(0, DefinitionText::kCapacity)),
      index_(index),
      context_(context),
      ctx_(ctx),
      app_(app),
      reader_(reader) {
    options |= tui::ofSelectable;
}

KeyDefinitionEditor::~KeyDefinitionEditor() {
    enableCommand(cmdHelp);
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
        colour = mapColor(context_ == EditorContext::stripeReader ? 3 : 4);
    else
        colour = context_ == EditorContext::stripeReader ? mapColor(1) : kKeyFieldUnfocused;
    seedFromScreen();
    std::string shown = text_.substr(0, kShownWidth);
    shown.resize(kShownWidth, ' ');
    writeStrAttr(0, 0, shown, colour);
    if (!running_) {
        tui::View::setCursor(static_cast<int>(std::min<std::size_t>(text_.size(), kShownWidth)), 0);
        showCursor();
    }
}

void KeyDefinitionEditor::seedFromScreen() {
    // Only the field's line is the editor's own; elsewhere (the view grows while its loop runs)
    // it shows what lies beneath, as the screen has it.
    if (seededSize_ == size()) return;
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
                         (state & tui::sfFocused) ? cmdReceivedFocus : cmdReleasedFocus, this);
        refresh();
    }
}

void KeyDefinitionEditor::getData(tui::DataRecord& record, std::size_t& pos) const {
    if (pos < record.size()) record[pos] = text_;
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
    const KeyEntry& key = ctx_.setup.keyAt(ctx_.currentRow, ctx_.currentColumn);
    if (key.repeatLevels & (1 << (index_ - 1)))
        writeStrAttr(41, 0, "(rpt)", kModeName);
    else
        writeCharAttr(41, 0, ' ', kRepeatBlank, 5);
}

void KeyDefinitionEditor::writeThrough() {
    MsrSettings& m = ctx_.setup.msr;
    DefinitionText* fields[] = {&m.headerKey, &m.separatorKey, &m.interTrackKey, &m.trailerKey};
    if (index_ >= 1 && index_ <= 4) *fields[index_ - 1] = text_;
}

std::uint16_t KeyDefinitionEditor::execute() {
    // The keys are read directly, so that F1 and lone modifiers become tokens and no help window
    // can open over the Special menu or the keypad question.
    disableCommand(cmdHelp);
    if (app_.menuBar()) app_.menuBar()->drawView();
    const RawKeyCapture capture(reader_);
    running_ = true;
    unfocused_ = false;

    // The view grows so that the mode indicator can be written below the field's line.
    const tui::Rect bounds = getBounds();
    locate(tui::Rect(bounds.a.x, bounds.a.y, bounds.a.x + 78, bounds.a.y + 10));
    if (context_ == EditorContext::stripeReader) {
        indicator_ = {28, 10 - 2 * index_};
        eraseAttr_ = 0x70;
    } else {
        indicator_ = {47, 4 - index_};
        eraseAttr_ = 0x1F;
    }
    writeStrAttr(indicator_.x, indicator_.y, " Mode : ", kIndicator);
    writeStrAttr(indicator_.x, indicator_.y + 1, reader_.modeHint(), kIndicator);

    EditingState s = startEditing(text_);
    bool scroll = reader_.scrollLock();
    std::uint16_t last = 0;
    for (;;) {
        showMode(s.mode);
        tui::View::setCursor(s.cursor == 1 ? 0 : static_cast<int>(s.cursor), 0);
        showCursor();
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
        const bool now = reader_.scrollLock();
        if (now != scroll) {
            scroll = now;
            k.scrollToggled = true;
        }
        const PassOutcome out = editorPass(s, context_, k, [&] {
            return runSpecialMenu(app_, ctx_.setup.options, reader_.extraSpecialTokens());
        });
        if (out.toggleRepeat) {
            ctx_.setup.keyAt(ctx_.currentRow, ctx_.currentColumn).repeatLevels ^=
                static_cast<std::uint8_t>(1 << (index_ - 1));
            showRepeat();
        }
        text_ = s.text;
        if (out.ended) {
            if (context_ == EditorContext::stripeReader &&
                (last == tui::kbEnter || last == tui::kbTab))
                writeThrough();
            if (context_ == EditorContext::keyDefinition &&
                (last == tui::kbUp || last == tui::kbDown))
                unfocused_ = true;
        }
        if (out.redraw) draw();
        if (out.ended) break;
    }

    writeCharAttr(indicator_.x, indicator_.y, ' ', eraseAttr_, 19);
    writeCharAttr(indicator_.x, indicator_.y + 1, ' ', eraseAttr_, 19);
    if (context_ == EditorContext::keyDefinition) hide();
    locate(bounds);
    running_ = false;
    enableCommand(cmdHelp);
    if (app_.menuBar()) app_.menuBar()->drawView();
    present();
    return last;
}

void KeyDefinitionEditor::handleEvent(tui::Event& event) {
    tui::View::handleEvent(event);
    if (context_ != EditorContext::stripeReader || event.what != tui::evKeyDown ||
        !(state & tui::sfSelected))
        return;
    const std::uint16_t k = event.keyDown.keyCode;
    if (k == tui::kbTab || k == tui::kbShiftTab || k == tui::kbEsc) return;
    pendingKey_ = k;
    const std::uint16_t result = execute();
    clearEvent(event);
    if (result == tui::kbEsc)
        putEvent(tui::Event::command(cmdCancel));
    else if (result == tui::kbTab || result == tui::kbEnter)
        putEvent(tui::Event::key(tui::kbTab));
}

}  // namespace talvo
