/*
 * Searches a tree of menu items, keeps their disabled marks in step with a command set, and builds
 * items. The key and command searches go depth first in item order, while the hot letter search
 * stays in its own menu. The pointers returned point into the items vectors, so they hold only
 * until that vector changes.
 */
#include "tui/menu.h"

#include "platform/cp437_case.h"
#include "tui/application.h"
#include "tui/cell_buffer.h"

namespace talvo::tui {

MenuItem* Menu::findByHotLetter(char letter) {
    const auto want = cp437::upCase(static_cast<unsigned char>(letter));
    for (MenuItem& i : items)
        if (!i.isSeparator() && static_cast<unsigned char>(hotLetter(i.name)) == want && want != 0)
            return &i;
    return nullptr;
}

const MenuItem* Menu::findByKey(std::uint16_t keyCode) const {
    // Code 0 means an item has no key; without this test it would match the first such item.
    if (keyCode == 0) return nullptr;
    for (const MenuItem& i : items) {
        if (i.isSeparator() || i.disabled) continue;
        if (i.submenu) {
            if (const MenuItem* s = i.submenu->findByKey(keyCode)) return s;
        } else if (i.keyCode == keyCode) {
            return &i;
        }
    }
    return nullptr;
}

MenuItem* Menu::findByCommand(std::uint16_t command) {
    for (MenuItem& i : items) {
        if (i.submenu) {
            if (MenuItem* s = i.submenu->findByCommand(command)) return s;
        } else if (!i.isSeparator() && i.command == command) {
            return &i;
        }
    }
    return nullptr;
}

bool Menu::update(const CommandSet& enabled) {
    bool changed = false;
    for (MenuItem& i : items) {
        if (i.isSeparator()) continue;
        if (i.submenu) {
            // The call stands left of || so that it runs even after a change; the other way round,
            // later submenus would keep stale marks.
            changed = i.submenu->update(enabled) || changed;
        } else {
            const bool off = !enabled.has(i.command);
            if (off != i.disabled) {
                i.disabled = off;
                changed = true;
            }
        }
    }
    return changed;
}

MenuItem menuItem(std::string name, std::uint16_t command, std::uint16_t keyCode,
                  std::uint16_t helpCtx, std::string param) {
    MenuItem i;
    i.name = std::move(name);
    i.command = command;
    i.keyCode = keyCode;
    i.helpCtx = helpCtx;
    i.param = std::move(param);
    const Application* app = Application::current();
    i.disabled = app && !app->commandEnabled(command);
    return i;
}

MenuItem subMenu(std::string name, std::uint16_t helpCtx, Menu menu) {
    MenuItem i;
    i.name = std::move(name);
    i.helpCtx = helpCtx;
    // Copies of the item share this one submenu, so marks set through one copy show in the others.
    i.submenu = std::make_shared<Menu>(std::move(menu));
    return i;
}

MenuItem menuLine() {
    return MenuItem{};
}

}  // namespace talvo::tui
