// The terminal the program has taken: its settings and the program's modes (those of
// platform/terminal_sequences.h, with the kitty keyboard flags once pushed and xterm's
// meta-sends-escape once set), given back as they were at the end, when a signal ends the
// program, after a crash and around a stop, and lent to another program (a command
// interpreter) in between. The process's signals reach it
// through platform/process_signals.h. The process holds one terminal at a time.
#pragma once

#include <termios.h>

#include <string_view>

#include "platform/terminal_sequences.h"

namespace talvo {

// How typed bytes reach the program.
enum class TerminalInput {
    // Key by key, without echo; Ctrl-C and Ctrl-Z still signal, output stays as it was (a
    // batch run reading keys). Keys typed ahead are kept.
    keys,
    // Every byte as typed, Ctrl-C and Ctrl-Z included, and no output processing but the line
    // ends of a console when only the keyboard is taken (the interactive program). Input that
    // came before is dropped.
    raw,
};

// The settings the program gives a terminal that had `saved`.
termios programSettings(const termios& saved, terminal::TerminalUse use, TerminalInput input);

// What signals brought since the holder last asked.
struct TerminalNews {
    bool resized = false;  // SIGWINCH: the size may have changed
    bool redraw = false;   // continued after a stop: the screen may show something else
};

class TerminalOwner {
  public:
    TerminalOwner() = default;
    ~TerminalOwner() { giveBack(); }
    TerminalOwner(const TerminalOwner&) = delete;
    TerminalOwner& operator=(const TerminalOwner&) = delete;

    // Takes the terminal: its settings on `in`, the mode sequences to `out`. False when either
    // is no terminal, the settings cannot be set, or the process holds a terminal already.
    [[nodiscard]] bool take(int in, int out, terminal::TerminalUse use, TerminalInput input);
    // Gives the terminal back as it was; input the program has not read is dropped.
    void giveBack();
    bool holds() const { return holds_; }

    // The terminal offers the kitty keyboard protocol: the program's flags are pushed, and
    // popped whenever the terminal is given back (pushed again when it is taken again).
    void pushKittyFlags();
    // The terminal takes xterm's meta-sends-escape: it is set, and put back whenever the
    // terminal is given back (set again when it is taken again).
    void setMetaSendsEscape();

    // Gives the terminal back for a while, signals leaving it alone, and takes it again.
    void lend();
    void takeBack();

    // Writes to the terminal, all of it; false when the terminal has hung up (EIO).
    bool write(std::string_view bytes) const;

    // Becomes readable when a signal brings news; `woken` empties it once it is.
    int wakeFd() const;
    void woken() const;
    TerminalNews news();

  private:
    bool holds_ = false;
    bool lent_ = false;
};

}  // namespace talvo
