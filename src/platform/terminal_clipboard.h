// Copies to the system clipboard through the terminal: the OSC 52 sequence, and whether a
// terminal takes one. The clipboard is only ever written, never asked for: nothing the program
// does reads it back (a paste comes only from the user's own paste into the terminal).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvo::terminal {

// The setting TALVO_CLIPBOARD: "osc52" writes copies whatever the terminal, "off" never;
// unset or anything else leaves it to the terminal.
enum class ClipboardSetting { automatic, osc52, off };
ClipboardSetting clipboardSetting(std::optional<std::string_view> value);

// What is known of the terminal the program runs on.
struct ClipboardTerminal {
    std::string_view termName;     // TERM
    bool offersClipboard = false;  // its device-attributes answer lists extension 52
    bool insideTmux = false;       // TMUX is set
    bool insideScreen = false;     // STY is set: GNU screen
};

// The value of tmux's set-clipboard option, asked only when it matters; nullopt when unknown.
using TmuxSetClipboard = std::function<std::optional<std::string>()>;

// Whether copies go to the clipboard as OSC 52: where the setting asks for them, or, left to
// the terminal, where it says it takes them, where its TERM names a terminal that takes them by
// default, and inside tmux only when its set-clipboard option is "on" (tmux then passes them
// on). GNU screen and the Linux console take none.
bool writesClipboard(ClipboardSetting setting, const ClipboardTerminal& terminal,
                     const TmuxSetClipboard& tmuxSetClipboard);

// The sequence that puts UTF-8 text on the clipboard ("c"), base64-encoded.
std::string clipboardCopy(std::string_view utf8);

std::string base64(std::string_view bytes);

}  // namespace talvo::terminal
