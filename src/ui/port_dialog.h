// The "Send using" dialog that asks for the port before a programming run from the menu.
#pragma once

#include <memory>
#include <optional>

#include "tui/application.h"
#include "tui/dialog.h"

namespace talvo {

// The dialog, unexecuted: no title, 32 x 11 at column 22, row 8 of the desktop; radio buttons
// COM1 to COM4 and, with `offerKeyboard`, KBD (help context 1500); "O~K~" (default), "Cancel".
// Its data record is the chosen button's index.
std::unique_ptr<tui::Dialog> makePortDialog(bool offerKeyboard);

// Runs the dialog with button `preset` chosen first; the chosen index, nullopt on Cancel.
std::optional<int> choosePort(tui::Application& app, int preset, bool offerKeyboard);

}  // namespace talvo
