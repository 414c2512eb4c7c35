/*
 * Opens serial lines by device path and tests whether a path could be opened as one, without
 * keeping it open. The test runs from the path's own checks through opening and terminal settings
 * to the lock, and the first failing step decides the answer.
 */
#include "platform/serial_devices.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_device_checks.h"
#include "platform/termios_serial_line.h"

namespace talvo {

OpenedLine SystemSerialDevices::open(const std::string& path, const LineSettings& settings,
                                     const StopFlag* wake) {
    return openTermiosDevice(path, settings, wake);
}

DeviceCheck SystemSerialDevices::check(const std::string& path) {
    DeviceCheck c = checkBeforeOpen(path);
    if (!c.ok()) return c;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return checkOpenFailure(path, errno);
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        c = DeviceCheck::of(DeviceProblem::notSerial);
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        c = checkBusyDevice(path);
    }
    ::close(fd);  // and the lock with it
    return c;
}

bool namesDevicePath(std::string_view text) {
    return !text.empty() && text.front() == '/';
}

std::vector<int> systemComPorts() {
    return {};
}

}  // namespace talvo
