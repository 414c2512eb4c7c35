#include "tui/terminal_profile.h"

#include <optional>
#include <string_view>

namespace talvo::tui {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Terminals that take xterm's sequences, by the TERM names they set.
constexpr std::string_view kXtermLike[] = {"xterm",   "rxvt",   "vte",       "gnome",   "konsole",
                                           "kitty",   "foot",   "alacritty", "wezterm", "iterm",
                                           "contour", "mintty", "st-",       "putty"};

// Terminals that take 256 or 24-bit colour, by the name their answer to XTVERSION begins with:
// "XTerm(379)", "kitty(0.26.5)", "WezTerm 20230712-072601-f4abf8fd", "tmux 3.3a". xterm and tmux
// get the 256 colours, which xterm shows as they are and tmux passes on to any terminal.
struct NamedTerminal {
    std::string_view name;
    ColourDepth colours;
};
constexpr NamedTerminal kColourTerminals[] = {
    {"xterm", ColourDepth::xterm256}, {"kitty", ColourDepth::rgb},
    {"wezterm", ColourDepth::rgb},    {"foot", ColourDepth::rgb},
    {"konsole", ColourDepth::rgb},    {"vte", ColourDepth::rgb},
    {"mintty", ColourDepth::rgb},     {"contour", ColourDepth::rgb},
    {"alacritty", ColourDepth::rgb},  {"iterm2", ColourDepth::rgb},
    {"tmux", ColourDepth::xterm256},
};

// The colours of the terminal the version answer names, if it is one of those.
std::optional<ColourDepth> namedColours(std::string_view version) {
    const std::string_view name = version.substr(0, version.find_first_of(" ("));
    for (const NamedTerminal& t : kColourTerminals) {
        if (name.size() != t.name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const char c = name[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == t.name[i];
        }
        if (same) return t.colours;
    }
    return std::nullopt;
}

ColourDepth colourDepth(const TerminalEnvironment& env, const TerminalAnswers& answers,
                        TerminalKind kind) {
    if (env.colours == "16") return ColourDepth::ansi16;
    if (env.colours == "256") return ColourDepth::xterm256;
    if (env.colours == "24bit") return ColourDepth::rgb;
    // The Linux console shoehorns other colours into its 16 (which are the VGA colours).
    if (kind == TerminalKind::linuxConsole) return ColourDepth::ansi16;
    if (kind == TerminalKind::eventConsole) return ColourDepth::rgb;
    const bool names256 = env.term.find("256col") != std::string::npos;
    // GNU screen passes on the COLORTERM of the terminal it runs in, and takes no 24-bit colour.
    if (kind == TerminalKind::gnuScreen)
        return names256 ? ColourDepth::xterm256 : ColourDepth::ansi16;
    if (env.colorTerm == "truecolor" || env.colorTerm == "24bit" || endsWith(env.term, "-direct"))
        return ColourDepth::rgb;
    if (const auto named = namedColours(answers.version)) return *named;
    // tmux takes the 256 colours whatever TERM its pane has (older ones set "screen").
    return names256 || kind == TerminalKind::tmux ? ColourDepth::xterm256 : ColourDepth::ansi16;
}

}  // namespace

TerminalKind terminalKind(const TerminalEnvironment& env, const TerminalAnswers& answers) {
    if (env.eventConsole) return TerminalKind::eventConsole;
    if (startsWith(answers.version, "tmux") || startsWith(env.term, "tmux"))
        return TerminalKind::tmux;
    // tmux and GNU screen both set TERM=screen: each sets its own variable too, and in screen
    // inside tmux (or tmux inside screen) both are set.
    if (startsWith(env.term, "screen"))
        return env.tmux && !env.screen ? TerminalKind::tmux : TerminalKind::gnuScreen;
    if (startsWith(env.term, "linux")) return TerminalKind::linuxConsole;
    for (std::string_view prefix : kXtermLike)
        if (startsWith(env.term, prefix)) return TerminalKind::xtermLike;
    return TerminalKind::unknown;
}

bool asksVersion(const TerminalEnvironment& env) {
    return !startsWith(env.term, "linux");
}

TerminalFeatures terminalFeatures(const TerminalEnvironment& env, const TerminalAnswers& answers) {
    const TerminalKind kind = terminalKind(env, answers);
    TerminalFeatures f;
    switch (kind) {
        case TerminalKind::tmux:
            // Its REP repeats nothing after a character outside ASCII.
            f.erase = f.repeat = f.repeatsAsciiOnly = true;
            break;
        case TerminalKind::linuxConsole:
            f.erase = true;  // console_codes: EL and ECH, no REP
            break;
        case TerminalKind::eventConsole:
            f.erase = true;
            break;
        case TerminalKind::xtermLike:
            // REP is trusted only from a terminal that claims a VT220 or later: terminals that
            // borrow xterm's name without its features answer as VT100s.
            f.erase = true;
            f.repeat = answers.deviceClass >= 62;
            break;
        case TerminalKind::gnuScreen:
            // Its EL and ECH erase to the default background unless its "bce" is on (it is off
            // by default), and it has no REP.
        case TerminalKind::unknown:
            break;
    }
    f.colours = colourDepth(env, answers, kind);
    // The contrast design needs colours of its own: the 256 at least, where the terminal is not
    // known to take 24-bit colour. The Linux console has only its 16.
    if (env.colours == "contrast" && kind != TerminalKind::linuxConsole) {
        f.contrast = true;
        if (f.colours == ColourDepth::ansi16) f.colours = ColourDepth::xterm256;
    }
    return f;
}

}  // namespace talvo::tui
