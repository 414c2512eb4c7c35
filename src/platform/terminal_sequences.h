// The control sequences with which the program takes a terminal and gives it back. The modes
// come in pairs: what `enterModes` sets, `leaveModes` undoes, for the whole screen or for the
// keyboard alone. They are constants, so that a signal handler may write them. The kitty
// keyboard flags are pushed only once the terminal has said it offers them, and xterm's
// meta-sends-escape set only once it has named itself as xterm; both are undone before the
// modes are left. The device-attributes query, which every terminal answers, marks the end of
// the answers to the queries before it.
#pragma once

#include <string_view>

namespace talvo::terminal {

// How much of the terminal the program takes: the whole screen, or only the keyboard (for a
// program that writes lines to the console and reads keys).
enum class TerminalUse { fullScreen, keyboardOnly };

namespace detail {

// The keyboard: the application keypad.
inline constexpr char kEnterKeyboard[] = "\x1b=";
inline constexpr char kLeaveKeyboard[] = "\x1b>";
// The whole screen: the keyboard's modes and the alternate screen, no line wrap, SGR mouse
// reports, bracketed paste (pasted text comes marked, never as keys), the cursor hidden, a
// cleared screen. Leaving clears the screen and puts the cursor
// home before it leaves the alternate screen: where there is none (GNU screen's default), the
// last frame would stay and the shell's prompt would start in the bottom-right cell.
inline constexpr char kEnterFullScreen[] =
    "\x1b[?1049h\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h"
    "\x1b=\x1b[?25l\x1b[0m\x1b[2J";
inline constexpr char kLeaveFullScreen[] =
    "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b>\x1b[?7h\x1b[0m\x1b[0 q\x1b[?25h\x1b[H\x1b[2J"
    "\x1b[?1049l";

}  // namespace detail

// What puts the terminal into the program's modes.
constexpr std::string_view enterModes(TerminalUse use) {
    return use == TerminalUse::fullScreen ? detail::kEnterFullScreen : detail::kEnterKeyboard;
}
// What gives those modes back.
constexpr std::string_view leaveModes(TerminalUse use) {
    return use == TerminalUse::fullScreen ? detail::kLeaveFullScreen : detail::kLeaveKeyboard;
}

// "CSI ? u" asks for the kitty flags in force; "CSI c" for the device attributes.
inline constexpr char kKeyboardQueries[] = "\x1b[?u\x1b[c";
// The same with "CSI > 0 q" (XTVERSION) between them, which asks the terminal for its name and
// version; sent only where the answer can tell what the rest cannot.
inline constexpr char kScreenQueries[] = "\x1b[?u\x1b[>0q\x1b[c";
// xterm's "meta sends escape" (1036), saved first and put back at the end, so that Alt with a
// letter arrives as Esc and the letter, not as a character with the eighth bit set.
inline constexpr char kMetaSendsEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
inline constexpr char kMetaSendsEscapeOff[] = "\x1b[?1036r";

// Whether the terminal takes mode 1036, by its answer to XTVERSION: xterm names itself
// "XTerm(patch)". Others ignore the mode or log it as an error (kitty).
constexpr bool takesMetaSendsEscape(std::string_view version) {
    return version.starts_with("XTerm(");
}

// Pushes disambiguate (1), event types (2) and all keys as escape codes (8).
inline constexpr char kKittyPush[] = "\x1b[>11u";
inline constexpr char kKittyPop[] = "\x1b[<u";

}  // namespace talvo::terminal
