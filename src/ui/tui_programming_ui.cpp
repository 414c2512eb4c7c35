#include "ui/tui_programming_ui.h"

#include <string>

#include "core/commands.h"
#include "layout/layout_window.h"
#include "tui/commands.h"
#include "ui/port_dialog.h"
#include "ui/talvo_application.h"

namespace talvo {

TuiProgrammingUi::~TuiProgrammingUi() {
    if (waitWindow_) programModeWaitEnded();
}

std::optional<int> TuiProgrammingUi::choosePort(int preset, bool offerKeyboard) {
    return talvo::choosePort(app_, preset, offerKeyboard);
}

void TuiProgrammingUi::statusMessage(std::string_view text) {
    std::string message(text);
    tui::message(app_.desktop(), tui::evBroadcast, cmdStatusMessage, &message);
    app_.flushScreen();
}

void TuiProgrammingUi::markKey(int row, int column) {
    if (!ctx_.layoutWindowOpen) return;
    if (LayoutWindow* w = app_.layoutWindow()) {
        w->view()->markKey(row, column);
        app_.flushScreen();
    }
}

void TuiProgrammingUi::refreshLayout() {
    if (!ctx_.layoutWindowOpen) return;
    if (LayoutWindow* w = app_.layoutWindow()) {
        w->view()->drawView();
        app_.flushScreen();
    }
}

void TuiProgrammingUi::programModeWaitStarted() {
    if (waitWindow_) return;
    // The wait display is a layout window of its own, which greys and then gives back the
    // layout commands; an editing layout window may be open beneath it all the while.
    savedCommands_ = app_.getCommands();
    ShellMenu& menu = app_.shellMenu();
    savedKeyboardMark_ = menu.keyboardItem && menu.keyboardItem->disabled;
    savedMsrMark_ = menu.msrItem && menu.msrItem->disabled;
    // Every layout window starts the cursor key on the first key, the wait display too; the
    // editing window shows it there from now on.
    if (ctx_.layoutWindowOpen) {
        if (LayoutWindow* w = app_.layoutWindow()) w->view()->homeCursor();
    }
    auto window = std::make_unique<LayoutWindow>(ctx_, app_.layoutServices());
    window->helpCtx = tui::hcNoContext;
    window->options |= tui::ofCentered;
    tui::Window* inserted = app_.insertWindow(std::move(window));
    waitWindow_ = static_cast<LayoutWindow*>(inserted);
    app_.flushScreen();
}

void TuiProgrammingUi::programModeSecondsLeft(int seconds) {
    if (waitWindow_) waitWindow_->view()->secondsLeft = static_cast<std::int16_t>(seconds);
}

void TuiProgrammingUi::programModeRedraw(bool blinkPhase) {
    if (!waitWindow_) return;
    waitWindow_->view()->blinkPhase = blinkPhase;
    waitWindow_->view()->drawView();
    app_.flushScreen();
}

void TuiProgrammingUi::programModeWaitEnded() {
    if (!waitWindow_) return;
    // Destroyed at once, while the handshake still counts as waiting, so that the window's
    // going does not touch the flag of the editing layout window.
    if (app_.desktop()) app_.desktop()->remove(waitWindow_).reset();
    waitWindow_ = nullptr;
    app_.setCommands(savedCommands_);
    ShellMenu& menu = app_.shellMenu();
    ShellMenu::mark(menu.keyboardItem, savedKeyboardMark_);
    ShellMenu::mark(menu.msrItem, savedMsrMark_);
    menu.redraw();
    app_.flushScreen();
}

}  // namespace talvo
