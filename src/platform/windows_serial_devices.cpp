// The serial devices on Windows: COM ports opened without sharing, so that a port another
// program holds (or another line of this one) is busy; the ports the system has, from its
// device map.
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "platform/serial_devices.h"
#include "platform/windows_serial_line.h"

namespace talvo {
namespace {

// n of "COMn" (any case), 0 for another name.
int comNumber(std::wstring_view name) {
    if (name.size() < 4 || name.size() > 6) return 0;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::towupper(name[i]) != L"COM"[i]) return 0;
    int n = 0;
    for (wchar_t c : name.substr(3)) {
        if (c < L'0' || c > L'9') return 0;
        n = n * 10 + (c - L'0');
    }
    return n;
}

}  // namespace

OpenedLine SystemSerialDevices::open(const std::string& path, const LineSettings& settings,
                                     const StopFlag* wake) {
    return openWindowsSerialDevice(path, settings, wake);
}

DeviceCheck SystemSerialDevices::check(const std::string& path) {
    const std::wstring name = serialDeviceName(path);
    if (portLockHeld(name)) return DeviceCheck::busy(0);
    const HANDLE port = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port == INVALID_HANDLE_VALUE) return openFailure(::GetLastError());
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    DeviceCheck c;
    if (::GetFileType(port) != FILE_TYPE_CHAR || !::GetCommState(port, &dcb))
        c = DeviceCheck::of(DeviceProblem::notSerial);
    ::CloseHandle(port);
    return c;
}

bool namesDevicePath(std::string_view text) {
    return text.size() > 2 && (text[0] == '\\' || text[0] == '/') &&
           (text[1] == '\\' || text[1] == '/');
}

std::vector<int> systemComPorts() {
    // The system's serial ports are the values of its device map: \Device\Serial0 = COM1.
    std::vector<int> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameSize = 256;
        wchar_t data[64];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG r = ::RegEnumValueW(key, i, name, &nameSize, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data), &dataSize);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        const std::size_t chars = dataSize / sizeof(wchar_t);
        std::wstring_view value(data, chars);
        while (!value.empty() && value.back() == L'\0')
            value.remove_suffix(1);
        if (const int n = comNumber(value); n > 0) ports.push_back(n);
    }
    ::RegCloseKey(key);
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

}  // namespace talvo
