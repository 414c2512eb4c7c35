// The master side of a pseudo-terminal, for a program that plays the device at the other end
// of a serial line (kbdsim): the slave's path is what the serial side opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/wake_up.h"

namespace talvo {

class PseudoTerminal {
  public:
    // A new pseudo-terminal with its slave side set to raw; nullptr when none can be made.
    static std::unique_ptr<PseudoTerminal> open();
    virtual ~PseudoTerminal() = default;

    virtual const std::string& slavePath() const = 0;

    enum class Event { data, timeout, hungUp, failed, woken };
    struct Input {
        Event event;
        std::string bytes;
    };
    // Waits up to `timeoutMs` (negative: without limit) for bytes from the slave side. HungUp:
    // nobody has the slave side open (the client closed it while it is not held). Woken:
    // `wake` (when given) had news first; nothing was read.
    virtual Input read(int timeoutMs, const WakeUp* wake = nullptr) = 0;
    // Writes all bytes to the slave side's input; false on failure.
    [[nodiscard]] virtual bool write(std::string_view bytes) = 0;

    // Holding the slave side open keeps the master usable while no client has it open;
    // letting it go makes the client's closing visible as HungUp.
    virtual void holdSlave(bool hold) = 0;
    virtual bool holdingSlave() const = 0;
};

}  // namespace talvo
