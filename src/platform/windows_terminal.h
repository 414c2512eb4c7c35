// The terminal device on Windows: the process's console. Output through its virtual-terminal
// processing in UTF-8 (the framework's sequences as they are); input as the console's records
// (ReadConsoleInputW), whose key, mouse and window-size events become the program's events
// (platform/console_input_decoder.h), so that every key press and release shows. The console's
// input and output modes and both code pages are saved when it is taken and given back at the
// end, around the DOS shell, and when the program ends by Ctrl-Break, by closing the console
// window or by logging off (the console's control handler, which writes the recovery file
// first). Where the console still signals Ctrl-C in raw input (Wine's), the signal comes as the
// key it is.
#pragma once

#include "platform/console_input_decoder.h"
#include "platform/terminal_device.h"

namespace talvo {

class WindowsTerminal final : public TerminalDevice {
  public:
    WindowsTerminal() = default;
    ~WindowsTerminal() override { giveBack(); }
    WindowsTerminal(const WindowsTerminal&) = delete;
    WindowsTerminal& operator=(const WindowsTerminal&) = delete;

    [[nodiscard]] bool take(terminal::TerminalUse use, TerminalInput input) override;
    void giveBack() override;
    bool holds() const override { return holds_; }
    void pushKittyFlags() override {}
    void setMetaSendsEscape() override {}
    void lend() override;
    void takeBack() override;
    [[nodiscard]] bool write(std::string_view bytes) override;
    TerminalWait wait(std::uint32_t timeoutMs) override;
    std::optional<std::string> read() override;
    bool reportsEvents() const override { return true; }
    void takeEvents(std::vector<InputEvent>& out) override;
    TerminalNews news() override;
    std::optional<TerminalSize> size() override;
    [[noreturn]] void interrupt() override;
    bool linuxConsole() override { return false; }
    std::unique_ptr<ShiftStateSource> shiftState(Clock&) override { return nullptr; }

  private:
    bool holds_ = false;
    bool lent_ = false;
    ConsoleInputDecoder decoder_;
    std::vector<InputEvent> events_;  // what the records read gave, not yet taken
};

// Ends the program as the console's Ctrl-Break does: the recovery file written, the console
// given back, the program ended with Windows' exit code for it.
[[noreturn]] void endConsoleProgram();

}  // namespace talvo
