// Typing into a tmux pane: the bytes go to the program in the pane as if typed on its terminal
// (`tmux send-keys -H`). The server is the one TMUX names, or the default one.
#pragma once

#include <string_view>

namespace talvo {

// True when tmux took the bytes; false when it cannot be run or knows no such pane.
bool typeIntoTmuxPane(std::string_view pane, std::string_view bytes);

}  // namespace talvo
