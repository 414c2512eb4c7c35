// The Special menu of the key definition editor: the keys a PC keyboard cannot deliver as a
// keystroke (a delay, the lock keys, Pause, Print Screen, the Polish macro key), and any lone
// modifier or lock key the terminal in use cannot report.
#pragma once

#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "tui/application.h"
#include "tui/menu.h"

namespace talvo {

// The menu's items with the token each gives, in order.
struct SpecialItem {
    std::string label;
    std::string token;
};
std::vector<SpecialItem> specialItems(const KeyboardOptions& options,
                                      const std::vector<std::string>& extraTokens);

// Runs the menu modally; the token chosen, empty when it was left without a choice.
std::string runSpecialMenu(tui::Application& app, const KeyboardOptions& options,
                           const std::vector<std::string>& extraTokens);

}  // namespace talvo
