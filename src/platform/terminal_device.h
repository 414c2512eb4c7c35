// The terminal the program runs in, as the framework's screen (tui/ansi_terminal.h) and the keys
// of a batch run (platform/terminal_pc_keyboard.h) hold it: taken with its settings and the
// program's modes (those of platform/terminal_sequences.h, with the kitty keyboard flags once
// pushed and xterm's meta-sends-escape once set), given back as it was at the end, when a
// signal ends the program, after a crash and around a stop, and lent to another program (a
// command interpreter) in between. It reads what the terminal sent, waits on it and on the
// news a signal brings (a resize, a redraw after a stop) with a time-out, and tells its size.
// The process holds one terminal at a time. Each system gives its own (posix_terminal.h, and
// windows_terminal.h: the Windows console, which reports its keys as events, not bytes).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/shift_state.h"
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

// What signals brought since the holder last asked.
struct TerminalNews {
    bool resized = false;  // the size may have changed
    bool redraw = false;   // continued after a stop: the screen may show something else
};

// What ended a wait on the terminal.
enum class TerminalWait {
    input,    // the terminal sent something: read() takes it
    woken,    // a signal brought news, or interrupted the wait
    timeout,  // the time was up
    hungUp,   // the terminal has gone (nothing left to read)
};

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

class TerminalDevice {
  public:
    virtual ~TerminalDevice() = default;

    // Takes the terminal. False when it is no terminal, its settings cannot be set, or the
    // process holds a terminal already.
    [[nodiscard]] virtual bool take(terminal::TerminalUse use, TerminalInput input) = 0;
    // Gives the terminal back as it was; input the program has not read is dropped.
    virtual void giveBack() = 0;
    virtual bool holds() const = 0;

    // The terminal offers the kitty keyboard protocol: the program's flags are pushed, and
    // popped whenever the terminal is given back (pushed again when it is taken again).
    virtual void pushKittyFlags() = 0;
    // The terminal takes xterm's meta-sends-escape: it is set, and put back whenever the
    // terminal is given back (set again when it is taken again).
    virtual void setMetaSendsEscape() = 0;

    // Gives the terminal back for a while, signals leaving it alone, and takes it again.
    virtual void lend() = 0;
    virtual void takeBack() = 0;

    // Writes to the terminal, all of it; false when the terminal has hung up.
    [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
    // Sleeps at most `timeoutMs` (kWaitForever: no limit) until the terminal sends something,
    // a signal brings news or the time is up; never spins.
    virtual TerminalWait wait(std::uint32_t timeoutMs) = 0;
    // What the terminal has sent, without waiting (empty when nothing has come); nullopt when
    // it has hung up (end of file, or an error reading it).
    virtual std::optional<std::string> read() = 0;
    // A console that reports keys and the mouse itself rather than as typed bytes (the Windows
    // console): every press, repeat and release, lone Shift, Ctrl and Alt left and right and the
    // lock keys included, each with the shift flags as they stand, mouse presses, releases,
    // moves and the wheel. It is asked nothing and answers nothing; its read() gives no bytes
    // but takes in what it reported, which takeEvents() then hands over.
    virtual bool reportsEvents() const { return false; }
    virtual void takeEvents(std::vector<InputEvent>& out) { (void)out; }
    // What signals brought since the last call.
    virtual TerminalNews news() = 0;
    // The size in cells; nullopt when the terminal does not tell it.
    virtual std::optional<TerminalSize> size() = 0;

    // Ends the program as an interrupt from the terminal (Ctrl-C) does, the terminal given back
    // on the way.
    virtual void interrupt() = 0;
    // The terminal is a Linux virtual console, which sends its own keypad sequences.
    virtual bool linuxConsole() = 0;
    // The shift state where the system tells it apart from the typed bytes (the held modifier
    // keys and lock states of a Linux virtual console); nullptr elsewhere.
    virtual std::unique_ptr<ShiftStateSource> shiftState(Clock& clock) = 0;
};

// The terminal of the process's standard input and output; nullptr where this build has no
// terminal to offer.
std::unique_ptr<TerminalDevice> openProcessTerminal();

}  // namespace talvo
