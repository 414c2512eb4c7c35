// Menus as data: items with a hot letter ("~F~ile"), a command or a submenu, a key that
// chooses them from anywhere (F3), a shortcut text, a help context, and a disabled mark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/command_set.h"

namespace talvo::tui {

struct Menu;

struct MenuItem {
    std::string name;  // empty for a separator line
    std::uint16_t command = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t helpCtx = 0;
    std::string param;  // shortcut text shown at the right
    std::shared_ptr<Menu> submenu;
    bool disabled = false;

    bool isSeparator() const { return name.empty(); }
    bool isSubmenu() const { return submenu != nullptr; }
};

struct Menu {
    std::vector<MenuItem> items;
    std::size_t defaultItem = 0;

    // The item whose hot letter is `letter` (any case); the first one wins.
    MenuItem* findByHotLetter(char letter);
    // The enabled item, here or in a submenu, that `keyCode` chooses.
    const MenuItem* findByKey(std::uint16_t keyCode) const;
    MenuItem* findByCommand(std::uint16_t command);
    // Marks command items disabled by an enabled-command set; true when a mark changed.
    bool update(const CommandSet& enabled);
};

// A command item, marked disabled when the running application has its command disabled.
MenuItem menuItem(std::string name, std::uint16_t command, std::uint16_t keyCode = 0,
                  std::uint16_t helpCtx = 0, std::string param = {});
MenuItem subMenu(std::string name, std::uint16_t helpCtx, Menu menu);
MenuItem menuLine();

}  // namespace talvo::tui
