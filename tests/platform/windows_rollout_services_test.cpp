// The Windows services of kbdtool program and ports, as the Windows build runs them (under Wine
// here): serial devices taken for one program, what stands in their way, the stop's event, the
// end requests' names.
#include <windows.h>

#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "platform/end_requests.h"
#include "platform/serial_devices.h"
#include "platform/stop_flag.h"
#include "platform/windows_serial_line.h"
#include "platform/windows_wake_up.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

TEST(WindowsSerialDevices, WhatIsNoSerialDevice) {
    test::TempDir dir;
    dir.write("file.kbd", "x");
    ::CreateDirectoryW(L"folder-that-is-no-port", nullptr);
    SystemSerialDevices devices;
    const struct {
        std::string path;
        DeviceProblem problem;
    } cases[] = {
        {"COM250", DeviceProblem::missing},
        {"\\\\.\\COM251", DeviceProblem::missing},
        {dir.file("none"), DeviceProblem::missing},
        {dir.file("none/deeper"), DeviceProblem::missing},
        {dir.file("file.kbd"), DeviceProblem::notSerial},
        {"NUL", DeviceProblem::notSerial},  // a device, but no port
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devices.check(c.path).problem, c.problem) << c.path;
        const OpenedLine opened = devices.open(c.path, LineSettings{}, nullptr);
        EXPECT_FALSE(opened.line) << c.path;
        EXPECT_EQ(opened.check.problem, c.problem) << c.path;
    }
    ::RemoveDirectoryW(L"folder-that-is-no-port");
}

TEST(WindowsSerialDevices, AnOpenThatFailsIsToldInTheWordsOfItsCause) {
    const struct {
        DWORD error;
        DeviceProblem problem;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, DeviceProblem::missing},
        {ERROR_PATH_NOT_FOUND, DeviceProblem::missing},
        // A port that another program holds refuses with "access denied".
        {ERROR_ACCESS_DENIED, DeviceProblem::busy},
        {ERROR_SHARING_VIOLATION, DeviceProblem::busy},
        {ERROR_GEN_FAILURE, DeviceProblem::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openFailure(c.error).problem, c.problem) << c.error;
    EXPECT_FALSE(openFailure(ERROR_GEN_FAILURE).reason.empty());
}

TEST(WindowsSerialDevices, PortNamesAndDevicePaths) {
    EXPECT_EQ(serialDeviceName("COM12"), L"\\\\.\\COM12");
    EXPECT_EQ(serialDeviceName("com3"), L"\\\\.\\com3");
    EXPECT_EQ(serialDeviceName("\\\\.\\COM3"), L"\\\\.\\COM3");
    EXPECT_EQ(serialDeviceName("COMX"), L"COMX");
    EXPECT_TRUE(namesDevicePath("\\\\.\\COM10"));
    EXPECT_TRUE(namesDevicePath("//./COM10"));
    EXPECT_FALSE(namesDevicePath("COM10"));
    EXPECT_FALSE(namesDevicePath("C:\\COM10"));
    const std::vector<int> ports = systemComPorts();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
    for (int n : ports)
        EXPECT_TRUE(n >= 1 && n <= 256) << n;
}

// The port that TALVO_TEST_PORT names (a COM port that leads to a device which sends nothing,
// say Wine's COM1 linked to a pseudo-terminal); none by default: under Wine the machine's own
// /dev/ttyS0 is a COM port too, and one without a UART behind it can hold up Wine's server.
std::string testPort() {
    const DWORD n = ::GetEnvironmentVariableA("TALVO_TEST_PORT", nullptr, 0);
    if (n == 0) return {};
    std::string name(n, '\0');
    name.resize(::GetEnvironmentVariableA("TALVO_TEST_PORT", name.data(), n));
    return name;
}

OpenedLine openCom1(SystemSerialDevices& devices, const StopFlag* wake) {
    if (testPort().empty()) return {};
    return devices.open(testPort(), LineSettings{}, wake);
}

TEST(WindowsSerialDevices, APortIsForOneLineAtATime) {
    SystemSerialDevices devices;
    OpenedLine first = openCom1(devices, nullptr);
    if (!first.line) GTEST_SKIP() << "no TALVO_TEST_PORT that opens";
    EXPECT_EQ(devices.open(testPort(), LineSettings{}, nullptr).check.problem, DeviceProblem::busy);
    EXPECT_EQ(devices.check(testPort()).problem, DeviceProblem::busy);
    first.line.reset();
    EXPECT_TRUE(devices.open(testPort(), LineSettings{}, nullptr).line);
}

TEST(WindowsSerialDevices, AReceiveEndsWhenTheStopIsRequested) {
    SystemSerialDevices devices;
    StopFlag stop;
    OpenedLine opened = openCom1(devices, &stop);
    if (!opened.line) GTEST_SKIP() << "no TALVO_TEST_PORT that opens";
    std::thread asker([&] {
        ::Sleep(50);
        stop.request(SIGINT);
    });
    const DWORD before = ::GetTickCount();
    // It would wait ten minutes for a byte that never comes.
    EXPECT_FALSE(opened.line->receive(600000));
    EXPECT_LT(::GetTickCount() - before, 5000u);
    asker.join();
}

TEST(WindowsStopFlag, TheWakeUpIsAnEventThatTheRequestSignals) {
    StopFlag stop;
    const HANDLE event = wakeUpEvent(stop.wakeUp());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(::WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    stop.request(SIGBREAK);
    EXPECT_EQ(::WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(::WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // and stays so
    EXPECT_EQ(stop.signal(), SIGBREAK);
}

TEST(WindowsEndRequests, TheRecordsNameTheConsolesEvents) {
    EXPECT_EQ(endRequestName(0), "");
    EXPECT_EQ(endRequestName(SIGINT), "Ctrl-C");
    EXPECT_EQ(endRequestName(SIGBREAK), "Ctrl-Break");
    EXPECT_EQ(endRequestName(SIGTERM), "closing the console");
}

}  // namespace
}  // namespace talvo
