// Serial devices opened for one program alone, and the words of what stands in the way.
#include "platform/serial_devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

TEST(SystemSerialDevices, APortIsForOneLineAtATime) {
    auto pty = PseudoTerminal::open();
    ASSERT_TRUE(pty);
    SystemSerialDevices devices;
    EXPECT_TRUE(devices.check(pty->slavePath()).ok());
    OpenedLine first = devices.open(pty->slavePath(), LineSettings{}, nullptr);
    ASSERT_TRUE(first.line);
    // A second opening, in this process or another, finds it busy, and who holds it.
    for (int pass = 0; pass < 2; ++pass) {
        const DeviceCheck busy = pass == 0
                                     ? devices.open(pty->slavePath(), LineSettings{}, nullptr).check
                                     : devices.check(pty->slavePath());
        EXPECT_EQ(busy.problem, DeviceProblem::busy);
        EXPECT_EQ(busy.holderPid, ::getpid());
    }
    first.line.reset();
    EXPECT_TRUE(devices.open(pty->slavePath(), LineSettings{}, nullptr).line);
}

TEST(SystemSerialDevices, WhatIsNoSerialDevice) {
    test::TempDir dir;
    dir.write("file.kbd", "x");
    ::mkdir(dir.file("folder").c_str(), 0755);
    SystemSerialDevices devices;
    const struct {
        std::string path;
        DeviceProblem problem;
    } cases[] = {
        {dir.file("none"), DeviceProblem::missing},
        {dir.file("none/deeper"), DeviceProblem::missing},
        {dir.file("file.kbd/x"), DeviceProblem::missing},
        {dir.file("file.kbd"), DeviceProblem::notSerial},
        {dir.file("folder"), DeviceProblem::notSerial},
        {"/dev/null", DeviceProblem::notSerial},  // a device, but no terminal
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devices.check(c.path).problem, c.problem) << c.path;
        const OpenedLine opened = devices.open(c.path, LineSettings{}, nullptr);
        EXPECT_FALSE(opened.line) << c.path;
        EXPECT_EQ(opened.check.problem, c.problem) << c.path;
    }
}

TEST(SystemSerialDevices, AReceiveEndsWhenTheStopIsRequested) {
    auto pty = PseudoTerminal::open();
    ASSERT_TRUE(pty);
    StopFlag stop;
    SystemSerialDevices devices;
    OpenedLine opened = devices.open(pty->slavePath(), LineSettings{}, &stop);
    ASSERT_TRUE(opened.line);
    stop.request();
    // It would wait ten minutes for a byte that never comes.
    EXPECT_FALSE(opened.line->receive(600000));
}

}  // namespace
}  // namespace talvo
