// What a terminal takes beyond writing characters, moving the cursor and the 16 ANSI colours,
// decided from the environment the program runs in (TERM, COLORTERM, TMUX, STY, TALVO_COLORS)
// and the terminal's answers at start. Where the terminal is not known, only what every
// terminal takes is used. Pure.
#pragma once

#include <string>

namespace talvo::tui {

// How the screen's colours are sent.
enum class ColourDepth {
    ansi16,    // the 16 ANSI colour numbers, which the terminal shows in its own palette
    xterm256,  // the nearest of the xterm-256 colour cube and grey ramp, which themes leave alone
    rgb,       // the exact VGA values, 24-bit
};

struct TerminalFeatures {
    // Erase to the end of the line (EL) and erase n characters (ECH), filling with the current
    // background colour.
    bool erase = false;
    // Repeat the last character n times (REP).
    bool repeat = false;
    ColourDepth colours = ColourDepth::ansi16;
    // REP repeats an ASCII character only.
    bool repeatsAsciiOnly = false;
    // The contrast design (TALVO_COLORS=contrast): text under 4.5:1 against its background is
    // sent in the nearest colour of its hue that reaches it (vga_colours.h).
    bool contrast = false;
    friend bool operator==(const TerminalFeatures&, const TerminalFeatures&) = default;
};

// The environment of the program, as far as it tells the terminal.
struct TerminalEnvironment {
    std::string term = {};       // TERM
    std::string colorTerm = {};  // COLORTERM
    std::string colours = {};    // TALVO_COLORS: 16, 256 or 24bit overrides the colour choice;
                                 // contrast asks for the contrast design
    bool tmux = false;           // TMUX is set: the program runs in a tmux pane
    bool screen = false;         // STY is set: the program runs in a GNU screen window
    // The terminal is a console that reports its keys as events, not bytes (the Windows console,
    // conhost or Windows Terminal, with virtual-terminal processing): whatever TERM says, it
    // erases, takes 24-bit colour and no REP (which conhost before Windows 11 lacks).
    bool eventConsole = false;
};

// What the terminal answered to the queries at start.
struct TerminalAnswers {
    // The first parameter of the device attributes: 1 a VT100, 62 and up a VT220 or later; 0
    // no answer.
    int deviceClass = 0;
    std::string version = {};  // the answer to XTVERSION ("tmux 3.3a"); empty when none came
};

enum class TerminalKind { unknown, xtermLike, linuxConsole, tmux, gnuScreen, eventConsole };

TerminalKind terminalKind(const TerminalEnvironment& environment, const TerminalAnswers& answers);

// Whether the terminal is asked who it is (XTVERSION): everywhere but on the Linux console,
// which could show the query's bytes as text. The answer tells tmux from GNU screen, where both
// set TERM=screen, the colours of a terminal that names itself as one that takes 256 or 24-bit
// colour whatever TERM says, and whether it takes xterm's meta-sends-escape.
bool asksVersion(const TerminalEnvironment& environment);

TerminalFeatures terminalFeatures(const TerminalEnvironment& environment,
                                  const TerminalAnswers& answers);

}  // namespace talvo::tui
