// Serial ports on Windows: COM1 to COM4 are \\.\COM1 to \\.\COM4 unless TALVO_COMn names
// another device (COM7, \\.\COM12). The port is opened at the requested speed and framing,
// binary, without flow control, with DTR and RTS raised; a receive waits for its byte through
// the port's own time-outs. The port's previous settings are put back when the line is
// closed, and also when Ctrl-C, Ctrl-Break or closing the console window ends the program.
#include <windows.h>

#include <array>
#include <mutex>

#include "platform/system_services.h"
#include "platform/windows_text.h"

namespace talvo {
namespace {

// The lines whose settings go back when the console ends the program.
struct SavedPort {
    HANDLE port = nullptr;
    DCB settings{};
    COMMTIMEOUTS timeouts{};
};
std::mutex savedMutex;
std::array<SavedPort, 8> saved;
bool handlerInstalled = false;

BOOL WINAPI restorePorts(DWORD) {
    std::lock_guard lock(savedMutex);
    for (SavedPort& s : saved) {
        if (!s.port) continue;
        ::SetCommState(s.port, &s.settings);
        ::SetCommTimeouts(s.port, &s.timeouts);
    }
    return FALSE;  // then the program ends as it would have
}

int keepForRestore(HANDLE port, const DCB& settings, const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(savedMutex);
    if (!handlerInstalled) handlerInstalled = ::SetConsoleCtrlHandler(restorePorts, TRUE) != FALSE;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].port) continue;
        saved[i] = {port, settings, timeouts};
        return static_cast<int>(i);
    }
    return -1;
}

void forget(int slot) {
    if (slot < 0) return;
    std::lock_guard lock(savedMutex);
    saved[static_cast<std::size_t>(slot)] = {};
}

BYTE parityFor(char parity) {
    return parity == 'E' ? EVENPARITY : parity == 'O' ? ODDPARITY : NOPARITY;
}

class WindowsSerialLine final : public SerialLine {
  public:
    WindowsSerialLine(HANDLE port, const DCB& settings, const COMMTIMEOUTS& timeouts)
        : port_(port),
          savedSettings_(settings),
          savedTimeouts_(timeouts),
          restoreSlot_(keepForRestore(port, settings, timeouts)) {
        setReadTimeout(0);
    }
    ~WindowsSerialLine() override {
        ::SetCommState(port_, &savedSettings_);
        ::SetCommTimeouts(port_, &savedTimeouts_);
        forget(restoreSlot_);
        ::CloseHandle(port_);
    }

    void setModemLines(bool dtr, bool rts) override {
        // A port without modem lines refuses; that is not an error.
        ::EscapeCommFunction(port_, dtr ? SETDTR : CLRDTR);
        ::EscapeCommFunction(port_, rts ? SETRTS : CLRRTS);
    }

    bool send(std::uint8_t byte) override {
        if (gone_) return false;
        DWORD n = 0;
        // The port's write time-out is as long as a receive waits: a byte that cannot go out
        // (flow held, the device gone) fails.
        if (::WriteFile(port_, &byte, 1, &n, nullptr) && n == 1) return true;
        checkGone();
        return false;
    }

    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override {
        return read(timeoutMs);
    }

    std::optional<std::uint8_t> receiveNow() override { return read(0); }

    void discardInput() override {
        ::PurgeComm(port_, PURGE_RXCLEAR);
        SerialLine::discardInput();
    }

  private:
    // Reads one byte, waiting up to `timeoutMs` for it (0: only one already there).
    std::optional<std::uint8_t> read(std::uint32_t timeoutMs) {
        if (gone_ || !setReadTimeout(timeoutMs)) return std::nullopt;
        std::uint8_t byte = 0;
        DWORD n = 0;
        if (!::ReadFile(port_, &byte, 1, &n, nullptr)) {
            checkGone();
            return std::nullopt;
        }
        if (n == 1) return byte;
        return std::nullopt;
    }

    // The port's time-outs for reads that wait up to `timeoutMs`, set where they differ.
    bool setReadTimeout(std::uint32_t timeoutMs) {
        if (readTimeout_ && *readTimeout_ == timeoutMs) return true;
        COMMTIMEOUTS t{};
        // MAXDWORD, MAXDWORD, N: a read returns as soon as a byte is there, or after N ms.
        // MAXDWORD, 0, 0: it returns at once with what is there.
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutMultiplier = timeoutMs == 0 ? 0 : MAXDWORD;
        t.ReadTotalTimeoutConstant = timeoutMs;
        t.WriteTotalTimeoutConstant = kReceiveTimeoutMs;
        if (!::SetCommTimeouts(port_, &t)) {
            checkGone();
            return false;
        }
        readTimeout_ = timeoutMs;
        return true;
    }

    // After a failed call: a port whose device has gone (a USB adapter pulled out) fails every
    // call from now on; a line error is cleared.
    void checkGone() {
        DWORD errors = 0;
        if (!::ClearCommError(port_, &errors, nullptr)) gone_ = true;
    }

    HANDLE port_;
    DCB savedSettings_;
    COMMTIMEOUTS savedTimeouts_;
    int restoreSlot_;
    std::optional<std::uint32_t> readTimeout_;
    bool gone_ = false;
};

// "COM7" and "com12" name ports; the system opens those above COM9 only as \\.\COM12.
std::wstring deviceName(const std::string& device) {
    std::wstring name = windows::widen(device);
    const bool bareCom = name.size() > 3 && (name[0] == L'C' || name[0] == L'c') &&
                         (name[1] == L'O' || name[1] == L'o') &&
                         (name[2] == L'M' || name[2] == L'm') &&
                         name.find_first_not_of(L"0123456789", 3) == std::wstring::npos;
    return bareCom ? L"\\\\.\\" + name : name;
}

}  // namespace

std::string defaultSerialDevice(int port) {
    return "\\\\.\\COM" + std::to_string(port + 1);
}

std::unique_ptr<SerialLine> openSerialDevice(const std::string& device,
                                             const LineSettings& settings) {
    const HANDLE port = ::CreateFileW(deviceName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port == INVALID_HANDLE_VALUE) return nullptr;
    DCB old{};
    old.DCBlength = sizeof old;
    COMMTIMEOUTS oldTimeouts{};
    // A file or another device is no serial port.
    if (::GetFileType(port) != FILE_TYPE_CHAR || !::GetCommState(port, &old) ||
        !::GetCommTimeouts(port, &oldTimeouts)) {
        ::CloseHandle(port);
        return nullptr;
    }
    DCB dcb = old;
    dcb.BaudRate = static_cast<DWORD>(settings.baud);
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.Parity = parityFor(settings.parity);
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parity != 'N';
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb)) {
        ::CloseHandle(port);
        return nullptr;
    }
    return std::make_unique<WindowsSerialLine>(port, old, oldTimeouts);
}

}  // namespace talvo
