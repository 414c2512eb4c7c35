#include "layout/layout_view.h"

#include <algorithm>
#include <array>

#include "core/commands.h"
#include "core/key_shape.h"
#include "core/setup_load_save.h"
#include "editor/key_definition_editor.h"
#include "keys/keys_file_import.h"
#include "keys/setup_text.h"
#include "layout/key_copy.h"
#include "layout/key_level_menu.h"
#include "layout/layout_commands.h"
#include "layout/shape_menu.h"
#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "tui/application.h"

namespace talvo {
namespace {

// Colours 1 and 2: the window's text and selected text (1Eh and 71h in a blue window).
constexpr std::array<std::uint8_t, 2> kLayoutPalette = {6, 7};

// Commands that pass the view; every other program command of 100 or more is held off while
// the view has the focus.
bool passesView(std::uint16_t command) {
    return command < 100 || command == cmdExit || command == cmdProgramKeyboard ||
           command == cmdTestWindow;
}

const char* const kPasteTooLong = "\rPasted text too long !!\r\rNothing was changed.";

// The grey cursor and editing keys as the keypad's (character E0h becomes 00h).
std::uint16_t plainKeyWord(std::uint16_t code) {
    return (code & 0xFF) == 0xE0 ? static_cast<std::uint16_t>(code & 0xFF00) : code;
}

}  // namespace

namespace {

Cursor firstKey(const KeyboardSetup& setup) {
    return setup.keypadMode ? Cursor{2, 5} : Cursor{1, 1};
}

}  // namespace

LayoutView::LayoutView(const tui::Rect& bounds, Context& ctx, const LayoutServices& services)
    : tui::View(bounds),
      ctx_(ctx),
      keyReader_(services.keyReader),
      editing_(services.editing),
      menu_(services.menu),
      cursor_(firstKey(ctx.setup)) {
    disableCommand(cmdDefineLayout);
    menu_.redraw();
    options |= tui::ofSelectable;
    eventMask |= tui::evPaste;
}

LayoutView::~LayoutView() {
    enableCommands(tui::CommandSet(kLayoutViewRestores));
    ShellMenu::mark(menu_.keyboardItem, false);
    ShellMenu::mark(menu_.msrItem, false);
    menu_.redraw();
}

tui::Palette LayoutView::getPalette() const {
    return kLayoutPalette;
}

void LayoutView::redraw(bool frameDirty) {
    frameDirty_ = frameDirty_ || frameDirty;
    drawView();
}

void LayoutView::homeCursor() {
    cursor_ = firstKey(ctx_.setup);
    redraw();
}

void LayoutView::markKey(int row, int column) {
    drawKey(row, column, 0x70, true);
}

bool LayoutView::onScreen() const {
    const tui::View* top = this;
    while (top->owner())
        top = top->owner();
    return dynamic_cast<const tui::Application*>(top) && exposed();
}

void LayoutView::draw() {
    // Drawn only on the screen: inserted into a window that is not yet on the desktop, the
    // colours are not yet those of the screen.
    if (!onScreen()) return;
    if (frameResetCount_ != ctx_.setup.resetCount) {
        frameDrawn_ = false;  // a new grid: paint everything again
        frameResetCount_ = ctx_.setup.resetCount;
    }
    normalColour_ = mapColor(1);
    highlightColour_ = mapColor(2);
    fitBlock();
    const bool firstDraw = !frameDrawn_;
    if (ctx_.setup.keypadMode) {
        if (firstDraw) drawKeypadFrame();
        drawKeypadKeys();
    } else {
        if (firstDraw || frameDirty_) drawFrame();
        drawKeys();
        if (ctx_.awaitingProgramMode && firstDraw) drawPrompt();
    }
    if (ctx_.awaitingProgramMode && secondsLeft != 0) drawWaitingText();
    frameDrawn_ = true;
}

void LayoutView::fitBlock() {
    if (ctx_.setup.keypadMode) {
        if (!shapeMoveMode_) shapeSelection_ = kShapeSingle;
        // Whatever grid was shown before.
        cursor_.row = std::clamp(cursor_.row, 2, 5);
        cursor_.column = std::clamp(cursor_.column, 5, 8);
        return;
    }
    if (!shapeMoveMode_) {
        shapeSelection_ = keyShape(ctx_.setup, cursor_.row, cursor_.column);
        if (shapeSelection_ == kShapeInconsistent) shapeSelection_ = kShapeSingle;
    }
    // While the keyboard is awaited no block is shown.
    if (ctx_.awaitingProgramMode) return;
    const int block = shapeSelection_;
    if ((block == kShapeTall || block == kShapeBig) && cursor_.row == kRows) --cursor_.row;
    if ((block == kShapeWide || block == kShapeBig) && cursor_.column == kColumns) --cursor_.column;
}

void LayoutView::moveCursor(CursorMove move) {
    cursor_ = talvo::moveCursor(ctx_.setup, cursor_, move, shapeSelection_, shapeMoveMode_);
    redraw();
}

bool LayoutView::selectByMouse(tui::Point where) {
    const tui::Point p = makeLocal(where);
    const std::optional<Cursor> c = keyAtPoint(ctx_.setup, p.x, p.y);
    if (!c) return false;
    if (c->row >= 1 && c->row <= kRows && c->column >= 1 && c->column <= kColumns &&
        !(*c == cursor_))
        cursor_ = *c;
    redraw();
    return true;
}

void LayoutView::openKeyMenu() {
    tui::Application* app = application();
    if (!app) return;
    const auto edit = [&](std::string_view text, KeyLevel level) {
        // The editor's line lies over that definition's line of the information panel.
        const int y = 17 + levelNumber(level);
        KeyDefinitionEditor editor(
            tui::Rect(13, y, 80, y + 6), text,
            EditorTarget::keyDefinition(ctx_.setup.keyAt(cursor_.row, cursor_.column), level),
            ctx_.setup.options, *app, keyReader_);
        LevelEdit result;
        result.endKey = app->execView(&editor);
        result.text = editor.text();
        return result;
    };
    // What an editor stored shows at once on its panel line (and in the key's label), before
    // the next editor of the run opens over the panel.
    const auto stored = [&] {
        drawView();
        app->flushScreen();
    };
    // Each definition stored is one change; what the menu does besides (a Func role, the
    // repeat flag the editor toggles) is one more.
    KeyboardSetup before = ctx_.setup;
    const auto storedOne = [&] {
        record(before);
        before = ctx_.setup;
        stored();
    };
    runKeyLevelMenu(ctx_.setup, cursor_.row, cursor_.column, *app, edit, storedOne);
    record(before);
}

void LayoutView::record(const KeyboardSetup& before) {
    editing_.record(before, cursorKeyNumber());
}

void LayoutView::clearCursorKey() {
    change([&] { clearKeyCap(ctx_.setup, cursor_.row, cursor_.column); });
}

void LayoutView::walkHistory(bool forward) {
    const std::optional<int> focus = forward ? editing_.redo() : editing_.undo();
    if (!focus) return;
    if (*focus != 0) {
        const KeyPosition p = keyPosition(*focus);
        cursor_ = snapToOrigin(ctx_.setup, {p.row, p.column});
    }
    redraw(true);  // the step may have changed shapes
}

void LayoutView::copyCursorKey() {
    editing_.copied = copyKey(ctx_.setup, cursor_.row, cursor_.column);
    // The system clipboard gets the key as keys-file lines.
    const Cursor origin = snapToOrigin(ctx_.setup, cursor_);
    std::string text;
    for (const std::string& line : exportKeyLines(ctx_.setup, origin.row, origin.column).lines)
        text += line + "\n";
    tui::Application* app = application();
    if (app && !text.empty()) app->terminal().copyToClipboard(text);
}

void LayoutView::pasteCopiedKey() {
    if (!editing_.copied) return;
    const KeyboardSetup before = ctx_.setup;
    const int origin = pasteKey(ctx_.setup, cursor_.row, cursor_.column, *editing_.copied);
    if (origin != 0) editing_.record(before, origin);
    redraw();
}

void LayoutView::pasteText(const tui::PasteData& paste) {
    if (paste.tooLong) {
        if (ctx_.ui) ctx_.ui->messageBox(kPasteTooLong, MessageKind::error, kButtonOK);
        return;
    }
    // A definition alone goes to the cursor key's Lower level, keys-file lines where they say.
    const Cursor origin = snapToOrigin(ctx_.setup, cursor_);
    const std::vector<std::string> lines = pastedKeysLines(paste.text, origin.row, origin.column);
    // The cursor goes to the first key the paste changed.
    const KeyboardSetup before = ctx_.setup;
    if (!mergePastedKeys(ctx_, lines)) return;
    editing_.record(before);
    redraw();
}

bool LayoutView::editingKey(std::uint16_t key, bool shifted) {
    const bool undoKey = key == kbCtrlZ || key == kbCtrlY;
    const bool copyKeys = key == kbCtrlC || key == kbCtrlIns;
    const bool cutKeys = key == kbCtrlX || (key == kbDel && shifted);
    const bool pasteKeys = key == kbCtrlV || (key == kbIns && shifted);
    if (!undoKey && !copyKeys && !cutKeys && !pasteKeys) return false;
    // While a shape is moved they do nothing.
    if (shapeMoveMode_) return true;
    if (undoKey) {
        walkHistory(key == kbCtrlY || shifted);
    } else if (copyKeys) {
        copyCursorKey();
    } else if (cutKeys) {
        copyCursorKey();
        clearCursorKey();
        redraw();
    } else {
        pasteCopiedKey();
    }
    return true;
}

void LayoutView::chooseShape() {
    tui::Application* app = application();
    if (!app) return;
    if (const int shape = runShapeMenu(*app)) {
        shapeSelection_ = shape;
        shapeMoveMode_ = true;
    }
}

void LayoutView::finishShapeMove() {
    if (keyShape(ctx_.setup, cursor_.row, cursor_.column) != shapeSelection_ && ctx_.ui &&
        ctx_.ui->messageBox(
            "New shape overrides background shapes !!\rProceed with shape change (Y/N) ? ",
            MessageKind::confirmation, kButtonYes | kButtonNo) == Answer::yes) {
        change([&] { applyShape(ctx_.setup, cursor_.row, cursor_.column, shapeSelection_); });
    }
    shapeMoveMode_ = false;
    frameDirty_ = true;
}

void LayoutView::handleEvent(tui::Event& event) {
    switch (event.what) {
        case tui::evMouseDown:
            if (ctx_.awaitingProgramMode || shapeMoveMode_) return;
            if (selectByMouse(event.mouse.where)) {
                openKeyMenu();
                redraw();
            }
            break;
        case tui::evKeyDown:
            if (ctx_.awaitingProgramMode) {
                clearEvent(event);
                return;
            }
            if (takeKey(plainKeyWord(event.keyDown.keyCode),
                        (event.keyDown.shiftState & (kShiftLeft | kShiftRight)) != 0))
                clearEvent(event);
            break;
        case tui::evCommand:
            if (!passesView(event.message.command)) clearEvent(event);
            break;
        case tui::evPaste:
            // Pasted text never acts as keys; while a shape moves or the keyboard is awaited
            // it is ignored.
            if (!ctx_.awaitingProgramMode && !shapeMoveMode_) pasteText(event.paste);
            clearEvent(event);
            return;
        default:
            clearEvent(event);
            return;
    }
    tui::View::handleEvent(event);
}

bool LayoutView::takeKey(std::uint16_t key, bool shifted) {
    if (key == 0) return false;  // no key word (the bindings fill their unused places with 0)
    if (editingKey(key, shifted)) return true;
    // What each key does; false from an action lets the key pass on.
    using Action = bool (LayoutView::*)(std::uint16_t key);
    struct Binding {
        std::array<std::uint16_t, 4> keys;
        Action action;
    };
    static constexpr Binding kBindings[] = {
        {{kbF1}, &LayoutView::helpKey},
        {{kbEsc}, &LayoutView::escapeKey},
        {{kbUp, kbDown, kbLeft, kbRight}, &LayoutView::arrowKey},
        {{kbAltX}, &LayoutView::exitKey},
        {{kbF2}, &LayoutView::saveKey},
        {{kbF9}, &LayoutView::shapeKey},
        {{kbDel}, &LayoutView::clearKey},
        {{kbAltR}, &LayoutView::repeatKey},
    };
    for (const Binding& b : kBindings) {
        if (std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end())
            return (this->*b.action)(key);
    }
    // Enter, keypad Enter or Ctrl-M: the key menu, or the end of a shape move.
    if ((key & 0xFF) == 0x0D) return enterKey(key);
    return false;
}

bool LayoutView::helpKey(std::uint16_t) {
    putEvent(tui::Event::command(tui::cmdHelp));
    return true;
}

bool LayoutView::escapeKey(std::uint16_t) {
    if (shapeMoveMode_) {
        shapeMoveMode_ = false;
        redraw(true);
    } else {
        putEvent(tui::Event::command(tui::cmdClose));
    }
    return true;
}

bool LayoutView::arrowKey(std::uint16_t key) {
    moveCursor(key == kbUp     ? CursorMove::up
               : key == kbDown ? CursorMove::down
               : key == kbLeft ? CursorMove::left
                               : CursorMove::right);
    return true;
}

bool LayoutView::exitKey(std::uint16_t) {
    putEvent(tui::Event::command(cmdExit));
    return true;
}

bool LayoutView::saveKey(std::uint16_t) {
    if (saveSetup(ctx_, WithDialog::no)) editing_.saved();
    return false;  // passes on after the save
}

bool LayoutView::shapeKey(std::uint16_t) {
    if (hasKeyShapes(ctx_.setup)) {
        chooseShape();
        redraw(true);
    }
    return true;
}

bool LayoutView::clearKey(std::uint16_t) {
    clearCursorKey();
    redraw();
    return true;
}

bool LayoutView::repeatKey(std::uint16_t) {
    change([&] {
        KeyEntry& k = ctx_.setup.keyAt(cursor_.row, cursor_.column);
        std::string code = k.keyCode.str();
        code.resize(2, '\0');
        code[1] = static_cast<char>(code[1] ^ 0x01);
        k.keyCode = code;
        k.repeatLevels ^= 0x01;
    });
    redraw();
    return true;
}

bool LayoutView::enterKey(std::uint16_t) {
    if (shapeMoveMode_)
        finishShapeMove();
    else
        openKeyMenu();
    redraw();
    return true;
}

}  // namespace talvo
