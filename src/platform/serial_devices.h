// Serial devices opened for one program alone, and what stands in the way when one cannot be:
// missing, no permission (and the group that has it), not a serial device, busy (and the
// process that holds it). The real devices are the system's (posix_serial_devices.cpp: termios
// devices; windows_serial_devices.cpp: COM ports); the test devices are lines and problems
// handed to them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_ports.h"
#include "platform/stop_flag.h"

namespace talvo {

enum class DeviceProblem {
    none,
    missing,       // nothing at the path (or no device behind the node)
    noPermission,  // the user may not open it
    notSerial,     // a file, a folder, or a device that is no terminal
    busy,          // another program (or another line of this one) holds it
    other,         // anything else, in the system's words
};

struct DeviceCheck {
    DeviceProblem problem = DeviceProblem::none;
    std::string group;         // noPermission: the device's group (its name, else its number)
    bool groupMayUse = false;  // noPermission: members of that group may read and write it
    int holderPid = 0;         // busy: the process holding it, 0 when that cannot be known
    std::string reason;        // other: the system's words
    bool ok() const { return problem == DeviceProblem::none; }

    static DeviceCheck of(DeviceProblem problem) {
        DeviceCheck c;
        c.problem = problem;
        return c;
    }
    static DeviceCheck noPermission(std::string group, bool groupMayUse) {
        DeviceCheck c = of(DeviceProblem::noPermission);
        c.group = std::move(group);
        c.groupMayUse = groupMayUse;
        return c;
    }
    static DeviceCheck busy(int holderPid) {
        DeviceCheck c = of(DeviceProblem::busy);
        c.holderPid = holderPid;
        return c;
    }
    static DeviceCheck other(std::string reason) {
        DeviceCheck c = of(DeviceProblem::other);
        c.reason = std::move(reason);
        return c;
    }
};

struct OpenedLine {
    std::unique_ptr<SerialLine> line;  // null when it could not be opened
    DeviceCheck check;
};

class SerialDevices {
  public:
    virtual ~SerialDevices() = default;
    // Opens the device for this program alone (no other program, nor a second line of this one,
    // opens it meanwhile), raw in `settings`, its previous settings given back when the line is
    // closed or a signal ends the program. A wait of the line for its input or for room to send
    // also ends once `wake` (may be null) is requested.
    virtual OpenedLine open(const std::string& path, const LineSettings& settings,
                            const StopFlag* wake) = 0;
    // What opening the device would meet, without keeping it: its settings stay as they are and
    // nothing is sent.
    virtual DeviceCheck check(const std::string& path) = 0;
};

// The system's serial devices, each taken for this program alone as the system allows: on POSIX
// exclusive mode (TIOCEXCL, so that other programs' opens fail) and an exclusive lock on the
// device (flock, which talvo and kbdtool take: the lock also holds against a program running as
// root, which exclusive mode lets through); on Windows an open that shares the port with no one.
class SystemSerialDevices final : public SerialDevices {
  public:
    OpenedLine open(const std::string& path, const LineSettings& settings,
                    const StopFlag* wake) override;
    DeviceCheck check(const std::string& path) override;
};

// Whether a port's name is a device path of the system's own: /dev/ttyUSB0 on POSIX, \\.\COM10
// on Windows.
bool namesDevicePath(std::string_view text);

// The COM port numbers (n of COMn) that the system has serial ports for: on Windows those of its
// device map; none on POSIX, whose devices have names of their own.
std::vector<int> systemComPorts();

// Test devices: a path added with a maker opens as the line the maker gives, a refused path
// meets its problem, any other path is missing.
class FakeSerialDevices final : public SerialDevices {
  public:
    using Maker = std::function<std::unique_ptr<SerialLine>()>;
    void add(const std::string& path, Maker maker) { makers_[path] = std::move(maker); }
    void refuse(const std::string& path, DeviceCheck problem) { refused_[path] = problem; }

    OpenedLine open(const std::string& path, const LineSettings& settings,
                    const StopFlag* wake) override;
    DeviceCheck check(const std::string& path) override;

  private:
    std::map<std::string, Maker> makers_;
    std::map<std::string, DeviceCheck> refused_;
};

}  // namespace talvo
