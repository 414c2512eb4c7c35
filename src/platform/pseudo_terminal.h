// The master side of a pseudo-terminal, for a program that plays the device at the other end
// of a serial line (kbdsim): the slave's path is what the serial side opens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

class PseudoTerminal {
  public:
    // A new pseudo-terminal with its slave side set to raw; nullptr when none can be made.
    static std::unique_ptr<PseudoTerminal> open();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    enum class Event { data, timeout, hungUp, failed, woken };
    struct Input {
        Event event;
        std::string bytes;
    };
    // Waits up to `timeoutMs` (negative: without limit) for bytes from the slave side. HungUp:
    // nobody has the slave side open (the client closed it while it is not held). Woken:
    // `wakeFd` (when not -1) became readable first; nothing was read.
    Input read(int timeoutMs, int wakeFd = -1);
    // Writes all bytes to the slave side's input; false on failure.
    [[nodiscard]] bool write(std::string_view bytes);

    // Holding the slave side open keeps the master usable while no client has it open;
    // letting it go makes the client's closing visible as HungUp.
    void holdSlave(bool hold);
    bool holdingSlave() const { return slave_ >= 0; }

  private:
    PseudoTerminal(int master, int slave, std::string path)
        : master_(master), slave_(slave), slavePath_(std::move(path)) {}
    int master_;
    int slave_;
    std::string slavePath_;
};

}  // namespace talvo
