// What the program sends to each terminal, from the environment and the terminal's answers.
#include "tui/terminal_profile.h"

#include <gtest/gtest.h>

namespace talvo::tui {
namespace {

using enum ColourDepth;

TEST(TerminalProfile, FeaturesAndColoursByEnvironmentAndAnswers) {
    struct Case {
        TerminalEnvironment environment;
        TerminalAnswers answers;
        TerminalFeatures want;
    };
    const Case cases[] = {
        // xterm and its kin: REP only from one that answers as a VT220 or later.
        {{.term = "xterm-256color"}, {64, ""}, {true, true, xterm256}},
        {{.term = "xterm-256color"}, {1, ""}, {true, false, xterm256}},
        {{.term = "xterm-256color"}, {0, ""}, {true, false, xterm256}},
        {{.term = "xterm"}, {64, ""}, {true, true, ansi16}},
        {{.term = "xterm-256color", .colorTerm = "truecolor"}, {65, ""}, {true, true, rgb}},
        {{.term = "xterm-kitty", .colorTerm = "truecolor"}, {62, ""}, {true, true, rgb}},
        {{.term = "foot", .colorTerm = "24bit"}, {62, ""}, {true, true, rgb}},
        {{.term = "xterm-direct"}, {64, ""}, {true, true, rgb}},
        {{.term = "xterm-256color", .colorTerm = "yes"}, {64, ""}, {true, true, xterm256}},
        // The Linux console: EL and ECH, no REP, its own 16 colours (the VGA ones).
        {{.term = "linux"}, {6, ""}, {true, false, ansi16}},
        {{.term = "linux", .colorTerm = "truecolor"}, {6, ""}, {true, false, ansi16}},
        // tmux: EL, ECH and REP of ASCII though it answers as a VT100; 256 colours whatever
        // its TERM.
        {{.term = "tmux-256color"}, {1, ""}, {true, true, xterm256, true}},
        {{.term = "tmux-256color", .colorTerm = "truecolor"}, {1, ""}, {true, true, rgb, true}},
        {{.term = "screen", .tmux = true}, {1, ""}, {true, true, xterm256, true}},
        {{.term = "screen"}, {1, "tmux 3.3a"}, {true, true, xterm256, true}},
        // GNU screen: erasing would leave the default background, no REP, no 24-bit colour.
        {{.term = "screen", .screen = true}, {1, ""}, {false, false, ansi16}},
        {{.term = "screen"}, {1, ""}, {false, false, ansi16}},
        {{.term = "screen-256color", .colorTerm = "truecolor", .screen = true},
         {1, ""},
         {false, false, xterm256}},
        {{.term = "screen", .tmux = true, .screen = true}, {1, ""}, {false, false, ansi16}},
        // A console that reports its keys (Windows'): EL and ECH, no REP, 24-bit colour,
        // whatever TERM a shell set; TALVO_COLORS still chooses.
        {{.eventConsole = true}, {}, {true, false, rgb}},
        {{.term = "xterm-256color", .tmux = true, .eventConsole = true}, {}, {true, false, rgb}},
        {{.colours = "16", .eventConsole = true}, {}, {true, false, ansi16}},
        // Unknown terminals: only what every terminal takes.
        {{.term = "vt100"}, {1, ""}, {false, false, ansi16}},
        {{.term = "dumb"}, {0, ""}, {false, false, ansi16}},
        {{.term = ""}, {64, ""}, {false, false, ansi16}},
        // TALVO_COLORS overrides the colours, and only them.
        {{.term = "xterm-256color", .colours = "16"}, {64, ""}, {true, true, ansi16}},
        {{.term = "xterm", .colours = "256"}, {64, ""}, {true, true, xterm256}},
        {{.term = "linux", .colours = "24bit"}, {6, ""}, {true, false, rgb}},
        {{.term = "screen", .colorTerm = "truecolor", .colours = "24bit", .screen = true},
         {1, ""},
         {false, false, rgb}},
        {{.term = "xterm-256color", .colours = "many"}, {64, ""}, {true, true, xterm256}},
        // A terminal that names itself in its answer to XTVERSION as one that takes 256 or
        // 24-bit colour gets them whatever TERM says; TALVO_COLORS=16 stays the user's choice.
        {{.term = "xterm"}, {64, "XTerm(379)"}, {true, true, xterm256}},
        {{.term = "xterm-256color"}, {1, "kitty(0.26.5)"}, {true, false, rgb}},
        {{.term = "xterm"}, {62, "kitty(0.26.5)"}, {true, true, rgb}},
        {{.term = "xterm", .colours = "16"}, {62, "kitty(0.26.5)"}, {true, true, ansi16}},
        {{.term = "xterm-256color"}, {65, "WezTerm 20230712-072601-f4abf8fd"}, {true, true, rgb}},
        {{.term = "xterm"}, {62, "foot(1.16.2)"}, {true, true, rgb}},
        {{.term = "xterm-256color"}, {62, "Konsole 23.08.1"}, {true, true, rgb}},
        {{.term = "xterm"}, {65, "VTE(7600)"}, {true, true, rgb}},
        {{.term = "xterm"}, {64, "mintty 3.6.4"}, {true, true, rgb}},
        {{.term = "xterm"}, {65, "contour 0.4.3.6442"}, {true, true, rgb}},
        {{.term = "xterm"}, {62, "alacritty 0.13.2"}, {true, true, rgb}},
        {{.term = "xterm"}, {62, "iTerm2 3.5.0"}, {true, true, rgb}},
        {{.term = "xterm"}, {1, "tmux 3.3a"}, {true, true, xterm256, true}},
        {{.term = "xterm"}, {62, "st(0.9)"}, {true, true, ansi16}},  // not known to take them
        {{.term = "xterm"}, {62, "kittyish(1)"}, {true, true, ansi16}},
        // The contrast design: in 24-bit colour where the terminal takes it, else in the 256;
        // the Linux console keeps its 16.
        {{.term = "xterm-kitty", .colorTerm = "truecolor", .colours = "contrast"},
         {62, ""},
         {true, true, rgb, false, true}},
        {{.term = "xterm", .colours = "contrast"}, {64, ""}, {true, true, xterm256, false, true}},
        {{.term = "xterm", .colours = "contrast"},
         {64, "foot(1.16.2)"},
         {true, true, rgb, false, true}},
        {{.term = "linux", .colours = "contrast"}, {6, ""}, {true, false, ansi16}},
    };
    for (const Case& c : cases) {
        const TerminalEnvironment& e = c.environment;
        EXPECT_EQ(terminalFeatures(e, c.answers), c.want)
            << "TERM=" << e.term << " COLORTERM=" << e.colorTerm << " TALVO_COLORS=" << e.colours
            << " TMUX " << e.tmux << " STY " << e.screen << " answers " << c.answers.deviceClass
            << " " << c.answers.version;
    }
}

// Every terminal is asked who it is (the answer tells the colours it takes, whatever TERM says,
// and tmux from GNU screen), except the Linux console, which could show the query's bytes as text.
TEST(TerminalProfile, AsksEveryTerminalForItsVersionButTheLinuxConsole) {
    struct Case {
        TerminalEnvironment environment;
        bool asks;
    };
    const Case cases[] = {
        {{.term = "screen"}, true},
        {{.term = "screen", .tmux = true}, true},
        {{.term = "screen-256color", .screen = true}, true},
        {{.term = "tmux-256color"}, true},
        {{.term = "xterm"}, true},
        {{.term = "xterm-256color", .colorTerm = "truecolor"}, true},
        {{.term = "xterm", .colours = "16"}, true},
        {{.term = ""}, true},
        {{.term = "linux"}, false},
        {{.term = "linux", .colours = "24bit"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asksVersion(c.environment), c.asks) << c.environment.term;
}

}  // namespace
}  // namespace talvo::tui
