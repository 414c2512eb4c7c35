#include "platform/terminal_clipboard.h"

#include <array>

namespace talvo::terminal {
namespace {

// Terminals that take OSC 52 copies as they come, by the TERM names they set (and their
// variants: alacritty-direct, foot-extra ...).
constexpr std::array<std::string_view, 7> kTakingTerminals = {
    "xterm-kitty", "alacritty", "foot", "wezterm", "contour", "xterm-ghostty", "ghostty"};

}  // namespace

ClipboardSetting clipboardSetting(std::optional<std::string_view> value) {
    if (value == "osc52") return ClipboardSetting::osc52;
    if (value == "off") return ClipboardSetting::off;
    return ClipboardSetting::automatic;
}

bool writesClipboard(ClipboardSetting setting, const ClipboardTerminal& terminal,
                     const TmuxSetClipboard& tmuxSetClipboard) {
    if (setting != ClipboardSetting::automatic) return setting == ClipboardSetting::osc52;
    if (terminal.insideTmux) {
        // tmux answers the queries itself; with set-clipboard "external" (its default) it
        // drops copies made by the programs in its panes.
        if (terminal.offersClipboard) return true;
        return tmuxSetClipboard && tmuxSetClipboard() == "on";
    }
    if (terminal.insideScreen || terminal.termName.starts_with("screen")) return false;
    if (terminal.offersClipboard) return true;
    for (std::string_view name : kTakingTerminals) {
        if (terminal.termName.starts_with(name)) return true;
    }
    return false;
}

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::string clipboardCopy(std::string_view utf8) {
    // Ended by BEL, which every terminal that takes the sequence (and tmux) accepts.
    return "\x1b]52;c;" + base64(utf8) + "\x07";
}

}  // namespace talvo::terminal
