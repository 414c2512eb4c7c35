/*
 * Drives a text console through cursor moves, colours and line ends and compares the exact text it
 * hands to its output function. A plain stream holds a line back until it ends, so overwriting
 * leaves only the final form; a terminal gets relative moves and colour sequences instead.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct Captured {
    std::string out;
    TextConsole console;
    // The lambda holds this object's address, so a Captured must stay where it was made.
    explicit Captured(bool terminal)
        : console([this](std::string_view s) { out += s; }, terminal) {}
};

TEST(Console, PlainStreamWritesEachLineOnceInItsFinalForm) {
    Captured c(false);
    c.console.write("Programming key ");
    const int x = c.console.whereX();
    for (int n = 1; n <= 12; ++n) {
        c.console.gotoXY(x, c.console.whereY());
        c.console.write(std::to_string(n) + " of 12...");
    }
    EXPECT_EQ(c.out, "");  // nothing until the line ends
    c.console.newLine();
    EXPECT_EQ(c.out, "Programming key 12 of 12...\n");
    const int top = c.console.whereY();
    c.console.writeLine("a");
    c.console.writeLine("b");
    c.console.gotoXY(1, top);  // back onto an ended line: dropped
    c.console.write("XX");
    c.console.gotoXY(1, top + 2);
    // On a plain stream the carriage return ends the line, and finish() writes the unended rest
    // without a line feed.
    c.console.write("done\rnext");
    c.console.finish();
    EXPECT_EQ(c.out, "Programming key 12 of 12...\na\nb\ndone\nnext");
}

TEST(Console, TerminalMovesRelativelyAndColours) {
    Captured c(true);
    c.console.writeLine("one");
    c.console.write("two");
    c.console.gotoXY(2, 1);
    c.console.setAttribute(0x87);
    c.console.write("\xDB");
    c.console.setAttribute(0x07);
    c.console.gotoXY(4, 2);
    c.console.write("!");
    c.console.newLine();
    c.console.finish();
    EXPECT_EQ(c.out, "one\r\ntwo\x1b[1A\r\x1b[1C\x1b[0;5m█\x1b[1B\r\x1b[3C\x1b[0m!\r\n");
}

TEST(Console, ClearScreenOnlyOnATerminal) {
    Captured plain(false), term(true);
    plain.console.clearScreen();
    term.console.clearScreen();
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(term.out, "\x1b[H\x1b[2J");
    EXPECT_EQ(sgrForAttribute(0x4E), "\x1b[0;93;41m");
    EXPECT_EQ(sgrForAttribute(0x1F), "\x1b[0;97;44m");
}

}  // namespace
}  // namespace talvo
