// Copies to the system clipboard: the OSC 52 sequence, the terminals that are sent one, and the
// question to tmux.
#include "platform/terminal_clipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/tmux_option.h"
#include "support/temp_dir.h"

namespace talvo::terminal {
namespace {

TEST(TerminalClipboard, CopiesAreBase64InOneOsc52Sequence) {
    // The lengths cover each padding case: "f" is 66h, whose bits split as 011001 and 10 0000, so
    // 25 and 32 give "Zg" and two "=" fill the group of four. FFh FEh FDh split into 63, 63, 59,
    // 61, "//79", which also fails if a byte is taken as a negative char.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"\xff\xfe\xfd", "//79"},
        {"1,1,1,[F1]\n", "MSwxLDEsW0YxXQo="},
    };
    for (const auto& [bytes, encoded] : cases)
        EXPECT_EQ(base64(bytes), encoded) << bytes;
    EXPECT_EQ(clipboardCopy("foo"), "\x1b]52;c;Zm9v\x07");
}

TEST(TerminalClipboard, OnlyTerminalsThatTakeCopiesAreSentThem) {
    using S = ClipboardSetting;
    // The flags after a terminal's name go by position: its answer lists 52, it is tmux, it is
    // screen.
    const struct {
        S setting;
        ClipboardTerminal terminal;
        const char* tmux;  // what tmux's set-clipboard says; null: not asked
        bool writes;
    } cases[] = {
        {S::automatic, {"xterm-kitty"}, nullptr, true},
        {S::automatic, {"alacritty-direct"}, nullptr, true},
        {S::automatic, {"foot-extra"}, nullptr, true},
        {S::automatic, {"xterm-256color"}, nullptr, false},
        {S::automatic, {"xterm-256color", true}, nullptr, true},  // its answer lists 52
        {S::automatic, {"linux"}, nullptr, false},
        {S::automatic, {"screen.xterm-256color"}, nullptr, false},
        {S::automatic, {"xterm-kitty", false, false, true}, nullptr, false},  // inside screen
        {S::automatic, {"tmux-256color", false, true}, "external", false},
        {S::automatic, {"tmux-256color", false, true}, "on", true},
        {S::automatic, {"tmux-256color", false, true}, "", false},  // tmux gave no answer
        {S::osc52, {"linux"}, nullptr, true},
        {S::off, {"xterm-kitty", true}, nullptr, false},
    };
    for (const auto& c : cases) {
        // Set anew for each row, so a question asked in one row can't count for the next.
        bool asked = false;
        const TmuxSetClipboard tmux = [&]() -> std::optional<std::string> {
            asked = true;
            // Null and "" both answer nullopt, but only "" expects the question; a null row that
            // asks anyway fails on `asked` below.
            if (!c.tmux || !*c.tmux) return std::nullopt;
            return c.tmux;
        };
        EXPECT_EQ(writesClipboard(c.setting, c.terminal, tmux), c.writes) << c.terminal.termName;
        EXPECT_EQ(asked, c.tmux != nullptr) << c.terminal.termName;
    }
    EXPECT_EQ(clipboardSetting("osc52"), S::osc52);
    EXPECT_EQ(clipboardSetting("off"), S::off);
    // An unknown word counts as no setting at all.
    EXPECT_EQ(clipboardSetting("yes"), S::automatic);
    EXPECT_EQ(clipboardSetting(std::nullopt), S::automatic);
}

TEST(TerminalClipboard, TmuxIsAskedForItsServerOption) {
    test::TempDir bin;
    // The script needs no other program from PATH, which holds this folder alone. Any other option
    // exits 1, and the newline echo adds must be gone from the answer.
    bin.write("tmux",
              "#!/bin/sh\n[ \"$1 $2 $3\" = 'show-options -sv set-clipboard' ] || exit 1\n"
              "echo on\n");
    ::chmod(bin.file("tmux").c_str(), 0755);
    const char* before = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("PATH", bin.path().c_str(), 1);
    EXPECT_EQ(tmuxServerOption("set-clipboard"), "on");
    EXPECT_EQ(tmuxServerOption("other"), std::nullopt);  // tmux failed
    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(tmuxServerOption("set-clipboard"), std::nullopt);  // no tmux at all
    ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace talvo::terminal
