// The application's menu bar and its three top-level items that the layout editor greys out
// while its windows are open.
#pragma once

#include "tui/menu.h"
#include "tui/menu_bar.h"

namespace talvo {

struct ShellMenu {
    tui::MenuBar* bar = nullptr;
    tui::MenuItem* fileItem = nullptr;      // "~F~ile"
    tui::MenuItem* keyboardItem = nullptr;  // "~K~eyboard"
    tui::MenuItem* msrItem = nullptr;       // "~M~SR-reader"

    void redraw() const {
        if (bar) bar->drawView();
    }
    static void mark(tui::MenuItem* item, bool disabled) {
        if (item) item->disabled = disabled;
    }
};

}  // namespace talvo
