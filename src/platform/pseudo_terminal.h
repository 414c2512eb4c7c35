// The master side of a pseudo-terminal, for a program that plays the device at the other end
// of a serial line (kbdsim): the slave's path is what the serial side opens.
#pragma once

#include <cstddef>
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
    // Waits up to `timeoutMs` (negative: without limit) for bytes from the slave side; the bytes
    // (empty on a time-out), or nullopt when the pseudo-terminal failed.
    std::optional<std::string> read(int timeoutMs);
    // Writes all bytes to the slave side's input; false on failure.
    bool write(std::string_view bytes);
    // Bytes written that the slave side has not read yet.
    std::size_t unreadBySlave() const;

  private:
    PseudoTerminal(int master, int slave, std::string path)
        : master_(master), slave_(slave), slavePath_(std::move(path)) {}
    int master_;
    int slave_;  // held open so that the master stays usable while no client has the slave open
    std::string slavePath_;
};

}  // namespace talvo
