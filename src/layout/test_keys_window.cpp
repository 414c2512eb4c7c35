#include "layout/test_keys_window.h"

#include <algorithm>
#include <string_view>

#include "core/commands.h"
#include "keys/keystroke_names.h"
#include "layout/layout_commands.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo {
namespace {

// The commands greyed while the test window is open.
constexpr std::uint16_t kTestWindowCommands[] = {
    tui::cmdMenu,    tui::cmdHelp,       cmdDefineLayout, cmdConfigureKeyboard,
    cmdConfigureMsr, cmdProgramKeyboard, cmdTestWindow,   cmdLayoutSpare};

// Commands that the menu bar or the status line make of keys, turned back into those keys.
struct CommandKey {
    std::uint16_t command;
    std::uint16_t key;
};
constexpr CommandKey kCommandKeys[] = {
    {tui::cmdHelp, kbF1}, {tui::cmdMenu, kbF10}, {cmdProgramKeyboard, kbF5},
    {cmdSave, kbF2},      {cmdOpen, kbF3},       {cmdExit, kbAltX},
};

constexpr std::size_t kMaxPending = 20;
constexpr std::uint32_t kCloseKeyPauseMs = 500;

// A single character typed with Shift on a US keyboard.
bool shiftedCharacter(std::string_view name) {
    if (name.size() != 1) return false;
    const char c = name[0];
    return (c >= 'A' && c <= 'Z') ||
           std::string_view("!\"#$%&()*+:<>?@^_{|}~").find(c) != std::string_view::npos;
}

bool shiftKeyName(std::string_view name) {
    return name == "LShft" || name == "RShft" || name == "LAlt" || name == "RAlt" ||
           name == "RCtrl" || name == "LCtrl";
}

}  // namespace

// Lone Shift, Ctrl and Alt presses and the lock keys come as key presses too: the reader is
// held in raw key capture.
TestKeysView::TestKeysView(const tui::Rect& bounds, Context& ctx, ShellMenu& menu,
                           KeyReader& reader)
    : tui::View(bounds), ctx_(ctx), menu_(menu), log_(bounds.width(), bounds.height()) {
    capture_.emplace(reader);
    options |= tui::ofSelectable;
    eventMask = 0xFFFF;
    showCursor();
    savedCommands_ = getCommands();
    savedFileMark_ = menu_.fileItem && menu_.fileItem->disabled;
    savedKeyboardMark_ = menu_.keyboardItem && menu_.keyboardItem->disabled;
    savedMsrMark_ = menu_.msrItem && menu_.msrItem->disabled;
    layoutWindowWasOpen_ = ctx_.layoutWindowOpen;
    disableCommands(tui::CommandSet(kTestWindowCommands));
    ShellMenu::mark(menu_.fileItem, true);
    ShellMenu::mark(menu_.keyboardItem, true);
    ShellMenu::mark(menu_.msrItem, true);
    menu_.redraw();
}

TestKeysView::~TestKeysView() {
    capture_.reset();
    enableCommands(tui::CommandSet(kTestWindowCommands));
    setCommands(savedCommands_);
    ShellMenu::mark(menu_.fileItem, savedFileMark_);
    ShellMenu::mark(menu_.keyboardItem, savedKeyboardMark_);
    ShellMenu::mark(menu_.msrItem, savedMsrMark_);
    if (layoutWindowWasOpen_ && !ctx_.layoutWindowOpen) {
        // The layout window was closed meanwhile: what it greyed comes back as it would have.
        enableCommands(tui::CommandSet(kLayoutViewRestores));
        ShellMenu::mark(menu_.keyboardItem, false);
        ShellMenu::mark(menu_.msrItem, false);
    }
    menu_.redraw();
}

void TestKeysView::draw() {
    if (!pending_.empty()) {
        log_.print(pending_);
        pending_.clear();
    }
    for (int y = 0; y < size().y; ++y) {
        writeChar(0, y, ' ', 1, size().x);
        if (y < log_.height()) writeStr(0, y, log_.text(y + 1), 1);
    }
    setCursor(log_.column() - 1, log_.line() - 1);
    showCursor();
}

void TestKeysView::clearLog() {
    log_.blank();
}

void TestKeysView::handleEvent(tui::Event& event) {
    if (event.what == tui::evCommand) {
        for (const CommandKey& ck : kCommandKeys) {
            if (ck.command == event.message.command) {
                event = tui::Event::key(ck.key, event.keyDown.shiftState);
                break;
            }
        }
    } else if (event.what == tui::evBroadcast &&
               event.message.command == tui::cmdCommandSetChanged) {
        // Keep the commands greyed while the window is open, also when another window that
        // closed meanwhile gave them back.
        disableCommands(tui::CommandSet(kTestWindowCommands));
    }
    if (event.what == tui::evKeyDown) {
        const std::uint16_t key = event.keyDown.keyCode;
        std::string name = capturedKeyName(key, true);
        // The shift key still held after a shifted character is not logged.
        if (shiftedCharacter(previousName_) && shiftKeyName(name)) name.clear();
        pending_ = name.substr(0, kMaxPending);
        previousName_ = name;
        if (!pending_.empty()) drawView();
        if (key == kbAltF3) ctx_.clock().delayMs(kCloseKeyPauseMs);
        clearEvent(event);
    }
    tui::View::handleEvent(event);
}

TestKeysWindow::TestKeysWindow(Context& ctx, ShellMenu& menu, KeyReader& reader)
    : tui::Window(tui::Rect(1, 1, 78, 22), "Test Keys") {
    flags = tui::wfMove | tui::wfClose;
    growMode = 0;
    palette = tui::WindowPalette::blue;
    setState(tui::sfShadow, false);
    showCursor();
    view_ = insert(std::make_unique<TestKeysView>(interior(), ctx, menu, reader));
}

void TestKeysWindow::changeBounds(const tui::Rect& bounds) {
    // The desktop passes the same bounds on when the terminal is resized: no move then.
    if (bounds.a != origin() && view_) view_->clearLog();
    tui::Window::changeBounds(bounds);
}

}  // namespace talvo
