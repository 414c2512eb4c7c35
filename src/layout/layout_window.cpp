/*
 * Builds the window around a LayoutView and, before inserting it, disables the layout commands and
 * greys two menu items.
 */
#include "layout/layout_window.h"

#include "core/commands.h"
#include "layout/layout_commands.h"

namespace talvo {

LayoutWindow::LayoutWindow(Context& ctx, const LayoutServices& services)
    : tui::Window(tui::Rect(0, 0, 80, 23), "Define Keyboard Layout"), ctx_(ctx) {
    // A window shown while waiting leaves the flag to the editing window. The destructor repeats
    // the test, so awaitingProgramMode must be the same at both ends.
    if (!ctx_.awaitingProgramMode) ctx_.layoutWindowOpen = true;
    flags = tui::wfMove | tui::wfClose;
    growMode = 0;
    palette = tui::WindowPalette::blue;
    setState(tui::sfShadow, false);
    disableCommands(tui::CommandSet(kLayoutWindowCommands));
    ShellMenu::mark(services.menu.keyboardItem, true);
    ShellMenu::mark(services.menu.msrItem, true);
    services.menu.redraw();
    auto view = std::make_unique<LayoutView>(interior(), ctx_, services);
    view->helpCtx = hcLayoutView;
    view_ = insert(std::move(view));
}

LayoutWindow::~LayoutWindow() {
    if (!ctx_.awaitingProgramMode) ctx_.layoutWindowOpen = false;
}

}  // namespace talvo
