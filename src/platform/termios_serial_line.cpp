#include "platform/termios_serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_device_checks.h"
#include "platform/posix_process_signals.h"
#include "platform/posix_wake_up.h"

namespace talvo {
namespace {

speed_t speedFor(int baud) {
    switch (baud) {
        case 110:
            return B110;
        case 150:
            return B150;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        default:
            return B9600;
    }
}

tcflag_t sizeFor(int bits) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

class TermiosLine final : public SerialLine {
  public:
    TermiosLine(int fd, const termios& saved, int restoreSlot, int wakeFd)
        : fd_(fd), saved_(saved), restoreSlot_(restoreSlot), wakeFd_(wakeFd) {}
    ~TermiosLine() override {
        ::tcsetattr(fd_, TCSANOW, &saved_);
        // Exclusive mode outlives the descriptor on a pseudo-terminal: it is given up by hand.
        ::ioctl(fd_, TIOCNXCL);
        stopRestoreOnSignal(restoreSlot_);
        ::close(fd_);  // the lock goes with it
    }

    void setModemLines(bool dtr, bool rts) override {
        int set = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
        int clear = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
        // A pseudo-terminal has no modem lines; that is not an error.
        if (set) ::ioctl(fd_, TIOCMBIS, &set);
        if (clear) ::ioctl(fd_, TIOCMBIC, &clear);
    }

    bool send(std::uint8_t byte) override {
        if (gone_) return false;
        for (;;) {
            const ssize_t n = ::write(fd_, &byte, 1);
            if (n == 1) return true;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The output buffer is full: wait for room, as long as a receive would wait.
                if (!waitFor(POLLOUT, kReceiveTimeoutMs)) return false;
                continue;
            }
            gone_ = true;
            return false;
        }
    }

    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override {
        if (auto b = receiveNow()) return b;
        if (gone_ || !waitFor(POLLIN, timeoutMs)) return std::nullopt;
        return receiveNow();
    }

    std::optional<std::uint8_t> receiveNow() override {
        if (gone_) return std::nullopt;
        std::uint8_t b = 0;
        for (;;) {
            const ssize_t n = ::read(fd_, &b, 1);
            if (n == 1) return b;
            if (n < 0 && errno == EINTR) continue;
            // A raw terminal reads 0 bytes when none are there (also once it has hung up,
            // which poll reports).
            if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
            // An I/O error: the device has vanished (a pseudo-terminal's master is gone).
            gone_ = true;
            return std::nullopt;
        }
    }

    void discardInput() override {
        // The kernel's input queue, then anything that came in meanwhile.
        ::tcflush(fd_, TCIFLUSH);
        SerialLine::discardInput();
    }

  private:
    // Sleeps on the descriptor until `events` or the time-out; false on the time-out, on a
    // hang-up without data, or when woken.
    bool waitFor(short events, std::uint32_t timeoutMs) {
        pollfd p[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        const nfds_t count = wakeFd_ >= 0 ? 2 : 1;
        for (;;) {
            const int r = ::poll(p, count, static_cast<int>(timeoutMs));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            if (p[0].revents & events) return true;
            if (p[0].revents == 0) return false;  // woken
            gone_ = true;                         // POLLHUP or POLLERR without the event
            return false;
        }
    }

    int fd_;
    termios saved_;
    int restoreSlot_;  // the settings go back also when a signal ends the program
    int wakeFd_;       // readable: stop waiting
    bool gone_ = false;
};

}  // namespace

OpenedLine openTermiosDevice(const std::string& hostPath, const LineSettings& settings,
                             const StopFlag* wake) {
    OpenedLine result;
    result.check = checkBeforeOpen(hostPath);
    if (!result.check.ok()) return result;
    const int fd = ::open(hostPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.check = checkOpenFailure(hostPath, errno);
        return result;
    }
    const auto refuse = [&](DeviceCheck check) {
        ::close(fd);
        result.check = std::move(check);
        return std::move(result);
    };
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0) return refuse(DeviceCheck::of(DeviceProblem::notSerial));
    // Another talvo or kbdtool has the device; or, with exclusive mode, any other program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(checkBusyDevice(hostPath));
    ::ioctl(fd, TIOCEXCL);
    termios t = saved;
    ::cfmakeraw(&t);
    t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | IXANY));
    t.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS));
    t.c_cflag |= sizeFor(settings.dataBits) | CLOCAL | CREAD;
    if (settings.parity != 'N') t.c_cflag |= PARENB;
    if (settings.parity == 'O') t.c_cflag |= PARODD;
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speedFor(settings.baud));
    ::cfsetospeed(&t, speedFor(settings.baud));
    const int slot = restoreOnSignal(fd, saved);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const int error = errno;
        stopRestoreOnSignal(slot);
        ::ioctl(fd, TIOCNXCL);
        return refuse(DeviceCheck::other(systemReason(error)));
    }
    result.line =
        std::make_unique<TermiosLine>(fd, saved, slot, wakeUpFd(wake ? wake->wakeUp() : nullptr));
    return result;
}

std::unique_ptr<SerialLine> openTermiosLine(const std::string& hostPath,
                                            const LineSettings& settings) {
    return openTermiosDevice(hostPath, settings, nullptr).line;
}

}  // namespace talvo
