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
    };
    for (const Case& c : cases) {
        const TerminalEnvironment& e = c.environment;
        EXPECT_EQ(terminalFeatures(e, c.answers), c.want)
            << "TERM=" << e.term << " COLORTERM=" << e.colorTerm << " TALVO_COLORS=" << e.colours
            << " TMUX " << e.tmux << " STY " << e.screen << " answers " << c.answers.deviceClass
            << " " << c.answers.version;
    }
}

TEST(TerminalProfile, AsksForTheVersionOnlyWhereTheAnswerTellsWhatTheRestCannot) {
    struct Case {
        TerminalEnvironment environment;
        bool asks;
    };
    const Case cases[] = {
        {{.term = "screen"}, true},  // tmux or GNU screen, over ssh say
        {{.term = "screen.xterm-256color"}, true},
        {{.term = "screen", .tmux = true, .screen = true}, true},
        {{.term = "screen", .tmux = true}, false},
        {{.term = "screen-256color", .screen = true}, false},
        {{.term = "tmux-256color"}, false},
        {{.term = "xterm-256color"}, false},
        {{.term = "linux"}, false},  // which could show the query's bytes as text
        {{.term = ""}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asksVersion(c.environment), c.asks) << c.environment.term;
}

}  // namespace
}  // namespace talvo::tui
