// What a layout view works with besides the context, handed to it when it is made: the key
// reader the key definition editor reads its keys from, the user's changes (the undo history
// and the key last copied), and the shell's menu, whose items it greys while it exists.
#pragma once

#include "editor/key_reader.h"
#include "layout/setup_editing.h"
#include "layout/shell_menu.h"

namespace talvo {

struct LayoutServices {
    KeyReader& keyReader;
    SetupEditing& editing;
    ShellMenu& menu;
};

}  // namespace talvo
