#include "platform/terminal_sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::terminal {
namespace {

// The private modes "CSI ? n <final>" a sequence holds, in order.
std::vector<std::string> privateModes(std::string_view s, char final) {
    std::vector<std::string> modes;
    for (std::size_t at = s.find("\x1b[?"); at != std::string_view::npos;
         at = s.find("\x1b[?", at + 1)) {
        const std::size_t end = s.find_first_not_of("0123456789", at + 3);
        if (end != std::string_view::npos && s[end] == final)
            modes.emplace_back(s.substr(at + 3, end - at - 3));
    }
    return modes;
}

TEST(TerminalModes, WhatTheProgramSetsItGivesBack) {
    for (TerminalUse use : {TerminalUse::fullScreen, TerminalUse::keyboardOnly}) {
        const std::string_view enter = enterModes(use), leave = leaveModes(use);
        const std::string full = use == TerminalUse::fullScreen ? "full screen" : "keyboard";
        // A mode saved before it is set is put back as it was; any other is reset.
        const std::vector<std::string> saved = privateModes(enter, 's');
        for (const std::string& mode : privateModes(enter, 'h')) {
            const bool wasSaved = std::find(saved.begin(), saved.end(), mode) != saved.end();
            const std::string undo = "\x1b[?" + mode + (wasSaved ? "r" : "l");
            EXPECT_NE(leave.find(undo), std::string_view::npos) << full << ": mode " << mode;
            if (wasSaved) {
                EXPECT_LT(enter.find("\x1b[?" + mode + "s"), enter.find("\x1b[?" + mode + "h"));
            }
        }
        // xterm's meta-sends-escape goes only to a terminal that takes it (below).
        EXPECT_EQ(enter.find("1036"), std::string_view::npos) << full;
        EXPECT_EQ(leave.find("1036"), std::string_view::npos) << full;
        EXPECT_NE(enter.find("\x1b="), std::string_view::npos) << full;  // application keypad
        EXPECT_NE(leave.find("\x1b>"), std::string_view::npos) << full;
    }
}

TEST(TerminalModes, PastedTextComesMarkedOnTheWholeScreen) {
    // Bracketed paste: text pasted into the program never arrives as keys. A program that only
    // reads keys from the console takes no paste.
    EXPECT_NE(enterModes(TerminalUse::fullScreen).find("\x1b[?2004h"), std::string_view::npos);
    EXPECT_EQ(enterModes(TerminalUse::keyboardOnly).find("\x1b[?2004h"), std::string_view::npos);
}

TEST(TerminalModes, LeavingTheScreenClearsItBeforeTheAlternateScreenGoes) {
    // Where the terminal has no alternate screen the last frame would stay, and the shell's
    // prompt would start in the bottom-right cell.
    const std::string_view leave = leaveModes(TerminalUse::fullScreen);
    const std::size_t alternate = leave.find("\x1b[?1049l");
    ASSERT_NE(alternate, std::string_view::npos);
    const std::size_t clear = leave.find("\x1b[H\x1b[2J");
    ASSERT_NE(clear, std::string_view::npos);
    EXPECT_LT(clear, alternate);
    EXPECT_LT(leave.find("\x1b[0m"), clear);  // erased in the default colours
    // The keyboard alone leaves the console's lines as they are.
    EXPECT_EQ(leaveModes(TerminalUse::keyboardOnly).find("\x1b[2J"), std::string_view::npos);
}

// Alt as an Esc prefix where a terminal's default sets the eighth bit: xterm's mode 1036, saved
// before it is set and put back as it was, only for a terminal that names itself as xterm (kitty
// logs it as an error).
TEST(TerminalModes, MetaSendsEscapeIsSavedSetAndPutBackForXtermAlone) {
    const std::string_view on = kMetaSendsEscapeOn;
    EXPECT_EQ(privateModes(on, 's'), std::vector<std::string>{"1036"});
    EXPECT_EQ(privateModes(on, 'h'), std::vector<std::string>{"1036"});
    EXPECT_LT(on.find("\x1b[?1036s"), on.find("\x1b[?1036h"));
    EXPECT_EQ(std::string_view(kMetaSendsEscapeOff), "\x1b[?1036r");
    struct Case {
        const char* version;
        bool takes;
    };
    const Case cases[] = {
        {"XTerm(379)", true},        {"XTerm(388)", true},
        {"kitty(0.26.5)", false},    {"tmux 3.3a", false},
        {"WezTerm 20230712", false}, {"foot(1.16.2)", false},
        {"VTE(7600)", false},        {"", false},
        {"XTermish 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(takesMetaSendsEscape(c.version), c.takes) << c.version;
}

}  // namespace
}  // namespace talvo::terminal
