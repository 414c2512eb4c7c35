// The commands a layout window greys while it is open, and those its view gives back when it
// goes (a superset): the program's and the framework's alike.
#pragma once

#include <cstdint>

#include "core/commands.h"
#include "tui/commands.h"

namespace talvo {

inline constexpr std::uint16_t kLayoutWindowCommands[] = {
    tui::cmdMenu, cmdDefineLayout, cmdConfigureKeyboard, cmdConfigureMsr, cmdLayoutSpare};
inline constexpr std::uint16_t kLayoutViewRestores[] = {
    tui::cmdMenu,    tui::cmdHelp,       cmdDefineLayout, cmdConfigureKeyboard,
    cmdConfigureMsr, cmdProgramKeyboard, cmdTestWindow,   cmdLayoutSpare};

}  // namespace talvo
