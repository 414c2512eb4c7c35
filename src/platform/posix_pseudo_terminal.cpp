/*
 * Opens a pseudo-terminal pair and works its master end: bytes written here arrive as input for
 * whoever opens the slave path, and what that side writes comes back through read. The object
 * starts out holding a slave descriptor of its own, which holdSlave closes or reopens by path.
 * While any slave descriptor is open the master reports no hang-up, so the own one must be let go
 * before read can tell that the other side has left.
 */
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix_wake_up.h"

namespace talvo {
namespace {

class PosixPseudoTerminal final : public PseudoTerminal {
  public:
    PosixPseudoTerminal(int master, int slave, std::string path)
        : master_(master), slave_(slave), slavePath_(std::move(path)) {}
    ~PosixPseudoTerminal() override;
    PosixPseudoTerminal(const PosixPseudoTerminal&) = delete;
    PosixPseudoTerminal& operator=(const PosixPseudoTerminal&) = delete;

    const std::string& slavePath() const override { return slavePath_; }
    Input read(int timeoutMs, const WakeUp* wake) override;
    [[nodiscard]] bool write(std::string_view bytes) override;
    void holdSlave(bool hold) override;
    bool holdingSlave() const override { return slave_ >= 0; }

  private:
    int master_;
    int slave_;
    std::string slavePath_;
};

}  // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::open() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return nullptr;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return nullptr;
    }
    // ptsname may return static storage that a later call overwrites, hence the copy into a string
    // below.
    const char* name = ::ptsname(master);
    if (!name) {
        ::close(master);
        return nullptr;
    }
    std::string path(name);
    const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return nullptr;
    }
    // Raw settings keep the line discipline from echoing, editing or translating bytes in transit.
    // They belong to the terminal, not to this descriptor, so a program that opens the path finds
    // them. A failure here does not fail the open.
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    return std::make_unique<PosixPseudoTerminal>(master, slave, std::move(path));
}

PosixPseudoTerminal::~PosixPseudoTerminal() {
    holdSlave(false);
    ::close(master_);
}

void PosixPseudoTerminal::holdSlave(bool hold) {
    // Asking for the state it already has does nothing. If the reopening fails, slave_ stays
    // negative and holdingSlave() shows it.
    if (hold && slave_ < 0) {
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else if (!hold && slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

PseudoTerminal::Input PosixPseudoTerminal::read(int timeoutMs, const WakeUp* wake) {
    const int wakeFd = wakeUpFd(wake);
    pollfd fds[2] = {{master_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const pollfd& p = fds[0];
    for (;;) {
        const int r = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
        // An interrupted poll starts again with the full timeout, so signals can lengthen the
        // wait.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return {Event::failed, {}};
        if (r == 0) return {Event::timeout, {}};
        break;
    }
    // When both are ready the terminal goes first; the wake-up is not consumed here, so it is
    // still there for the next call.
    if (!p.revents && fds[1].revents) return {Event::woken, {}};
    // POLLIN is looked at before POLLHUP so that bytes still buffered are delivered before the
    // hang-up is reported.
    if (!(p.revents & POLLIN)) return {p.revents & POLLHUP ? Event::hungUp : Event::failed, {}};
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // On Linux the master reads EIO once the last slave descriptor is closed.
        if (n < 0 && errno == EIO) return {Event::hungUp, {}};
        if (n <= 0) return {Event::failed, {}};
        return {Event::data, std::string(buffer, static_cast<std::size_t>(n))};
    }
}

bool PosixPseudoTerminal::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 4 of 10 bytes go, the loop goes on with the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace talvo
