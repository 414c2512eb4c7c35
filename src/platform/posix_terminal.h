// The terminal device on POSIX: a terminal's descriptors (standard input and output, or a
// pseudo-terminal's slave side in the tests), its termios settings, the program's modes written
// to it, its size from TIOCGWINSZ, and the process's signals (platform/posix_process_signals.h)
// reaching it through a self-pipe, which a wait watches beside the terminal.
#pragma once

#include <termios.h>

#include "platform/terminal_device.h"

namespace talvo {

// The settings the program gives a terminal that had `saved`.
termios programSettings(const termios& saved, terminal::TerminalUse use, TerminalInput input);

class PosixTerminal final : public TerminalDevice {
  public:
    // The terminal is read on `in`; the mode sequences and the screen go to `out`.
    PosixTerminal(int in, int out) : in_(in), out_(out) {}
    ~PosixTerminal() override { giveBack(); }
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    [[nodiscard]] bool take(terminal::TerminalUse use, TerminalInput input) override;
    void giveBack() override;
    bool holds() const override { return holds_; }
    void pushKittyFlags() override;
    void setMetaSendsEscape() override;
    void lend() override;
    void takeBack() override;
    [[nodiscard]] bool write(std::string_view bytes) override;
    TerminalWait wait(std::uint32_t timeoutMs) override;
    std::optional<std::string> read() override;
    TerminalNews news() override;
    std::optional<TerminalSize> size() override;
    void interrupt() override;
    bool linuxConsole() override;
    std::unique_ptr<ShiftStateSource> shiftState(Clock& clock) override;

  private:
    int in_;
    int out_;
    bool holds_ = false;
    bool lent_ = false;
};

}  // namespace talvo
