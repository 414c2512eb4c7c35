// Serial ports on Windows: COM1 to COM4 are \\.\COM1 to \\.\COM4 unless TALVO_COMn names
// another device (COM7, \\.\COM12). The port is opened for this program alone, at the
// requested speed and framing, binary, without flow control, with DTR and RTS raised. Its reads
// and writes are overlapped: a receive waits for the port's event of a received byte, up to its
// time-out, and also ends once the line's wake-up (a stop) is signalled. The port's previous
// settings are put back when the line is closed, and also when Ctrl-C, Ctrl-Break or closing the
// console window ends the program.
#include <windows.h>

#include <array>
#include <cwctype>
#include <mutex>

#include "platform/system_services.h"
#include "platform/windows_end_requests.h"
#include "platform/windows_serial_line.h"
#include "platform/windows_text.h"
#include "platform/windows_wake_up.h"

namespace talvo {
namespace {

// How much longer than its own time-outs an overlapped call is waited for before it is cut off
// (a driver that ignores them).
constexpr DWORD kSlackMs = 1000;
// How long a port that tells of no received bytes, or of bytes that are not there, is slept
// on between reads.
constexpr DWORD kStepMs = 5;
// How long a closing line waits for its wait for the port's events to end.
constexpr DWORD kClosingWaitMs = 200;

// The lines whose settings go back when the console ends the program.
struct SavedPort {
    HANDLE port = nullptr;
    DCB settings{};
    COMMTIMEOUTS timeouts{};
};
std::mutex savedMutex;
std::array<SavedPort, 64> saved;
bool handlerInstalled = false;

BOOL WINAPI restorePorts(DWORD) {
    // A run that takes the request as its stop gives its lines back itself, once it has
    // recorded how far each got.
    if (endRequestsRouted()) return FALSE;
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

// The port's name as one kernel object of this session names it: the mutex that talvo and
// kbdtool hold while they have the port open, so that they keep out of each other's way also
// where a driver lets a second program open a port (COM1 and \\.\com1 are one port).
std::wstring portLockName(const std::wstring& device) {
    std::wstring name = L"Local\\TALVO serial port ";
    for (wchar_t c : device)
        name += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towupper(c));
    return name;
}

// Takes the port's lock: nullptr when another line holds it (or it cannot be made), with the
// problem in `check`.
HANDLE takePortLock(const std::wstring& device, DeviceCheck& check) {
    const HANDLE lock = ::CreateMutexW(nullptr, FALSE, portLockName(device).c_str());
    if (!lock) {
        check = DeviceCheck::other(windows::errorText(::GetLastError()));
        return nullptr;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(lock);
        check = DeviceCheck::busy(0);
        return nullptr;
    }
    return lock;
}

BYTE parityFor(char parity) {
    return parity == 'E' ? EVENPARITY : parity == 'O' ? ODDPARITY : NOPARITY;
}

class WindowsSerialLine final : public SerialLine {
  public:
    WindowsSerialLine(HANDLE port, HANDLE lock, HANDLE io, HANDLE waitIo, const DCB& settings,
                      const COMMTIMEOUTS& timeouts, HANDLE wake)
        : port_(port),
          lock_(lock),
          io_(io),
          waitIo_(waitIo),
          wake_(wake),
          savedSettings_(settings),
          savedTimeouts_(timeouts),
          restoreSlot_(keepForRestore(port, settings, timeouts)) {
        (void)setTimeouts();
    }
    ~WindowsSerialLine() override {
        ::SetCommMask(port_, 0);  // which ends a wait for the port's events
        ::SetCommState(port_, &savedSettings_);
        ::SetCommTimeouts(port_, &savedTimeouts_);
        forget(restoreSlot_);
        ::CloseHandle(port_);
        // A wait still with the port ends with it, before its record is gone.
        if (waitPending_) ::WaitForSingleObject(waitIo_, kClosingWaitMs);
        ::CloseHandle(io_);
        ::CloseHandle(waitIo_);
        ::CloseHandle(lock_);
    }
    WindowsSerialLine(const WindowsSerialLine&) = delete;
    WindowsSerialLine& operator=(const WindowsSerialLine&) = delete;

    void setModemLines(bool dtr, bool rts) override {
        // A port without modem lines refuses; that is not an error.
        ::EscapeCommFunction(port_, dtr ? SETDTR : CLRDTR);
        ::EscapeCommFunction(port_, rts ? SETRTS : CLRRTS);
    }

    bool send(std::uint8_t byte) override {
        if (gone_) return false;
        // The port's write time-out is as long as a receive waits: a byte that cannot go out
        // (flow held, the device gone) fails.
        OVERLAPPED o{};
        o.hEvent = io_;
        DWORD n = 0;
        if (!::WriteFile(port_, &byte, 1, &n, &o) && !finish(o, n, kReceiveTimeoutMs)) return false;
        return n == 1;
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
    // Reads one byte, waiting up to `timeoutMs` for it (0: only one already there): takes what
    // is there, else waits for the port to tell of a received byte, until the deadline.
    std::optional<std::uint8_t> read(std::uint32_t timeoutMs) {
        const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
        for (bool told = false;; told = true) {
            if (gone_) return std::nullopt;
            if (const auto byte = readNow()) return byte;
            const ULONGLONG now = ::GetTickCount64();
            if (timeoutMs == 0 || now >= deadline || woken()) return std::nullopt;
            // A port that told of a byte that is not there (some drivers tell of more than
            // bytes) is slept on a little before it is asked again.
            if (told) ::Sleep(kStepMs);
            if (!waitForInput(static_cast<DWORD>(deadline - now))) return readNow();
        }
    }

    bool woken() const { return wake_ && ::WaitForSingleObject(wake_, 0) == WAIT_OBJECT_0; }

    // One byte that is already there. The port's queue is looked at first: not every system
    // completes an overlapped read at once when nothing is there, whatever its time-outs say.
    std::optional<std::uint8_t> readNow() {
        DWORD errors = 0;
        COMSTAT queued{};
        if (!::ClearCommError(port_, &errors, &queued)) {
            gone_ = true;
            return std::nullopt;
        }
        if (queued.cbInQue == 0) return std::nullopt;
        std::uint8_t byte = 0;
        OVERLAPPED o{};
        o.hEvent = io_;
        DWORD n = 0;
        if (!::ReadFile(port_, &byte, 1, &n, &o) && !finish(o, n, 0)) return std::nullopt;
        if (n == 1) return byte;
        return std::nullopt;
    }

    // Waits up to `timeoutMs` for the port to receive a byte; false on the time-out, when woken,
    // or when the port cannot tell. A wait that did not end stays with the port for the next
    // receive: it is not cut off, which not every system can do.
    bool waitForInput(DWORD timeoutMs) {
        if (!waitPending_) {
            waitOverlapped_ = {};
            waitOverlapped_.hEvent = waitIo_;
            if (::WaitCommEvent(port_, &waitEvents_, &waitOverlapped_)) return true;
            if (::GetLastError() != ERROR_IO_PENDING) {
                checkGone();
                // A port that has no events to tell: its reads are waited for in short steps.
                if (!gone_) ::Sleep(timeoutMs < kStepMs ? timeoutMs : kStepMs);
                return !gone_;
            }
            waitPending_ = true;
        }
        const HANDLE wait[2] = {waitIo_, wake_};
        const DWORD count = wake_ ? 2 : 1;
        if (::WaitForMultipleObjects(count, wait, FALSE, timeoutMs) != WAIT_OBJECT_0) return false;
        DWORD n = 0;
        ::GetOverlappedResult(port_, &waitOverlapped_, &n, FALSE);
        waitPending_ = false;
        return true;
    }

    // After a read or write that did not complete at once: waits for it to complete, or cuts
    // it off when the wake-up comes first or it takes longer than its time-out allows; true
    // when it completed.
    bool finish(OVERLAPPED& o, DWORD& n, DWORD timeoutMs) {
        if (::GetLastError() != ERROR_IO_PENDING) {
            checkGone();
            return false;
        }
        const HANDLE events[2] = {io_, wake_};
        const DWORD count = wake_ ? 2 : 1;
        if (::WaitForMultipleObjects(count, events, FALSE, timeoutMs + kSlackMs) != WAIT_OBJECT_0)
            ::CancelIoEx(port_, &o);
        // A call cut off may still have moved its byte: what it did counts.
        if (::GetOverlappedResult(port_, &o, &n, TRUE)) return true;
        if (::GetLastError() != ERROR_OPERATION_ABORTED) checkGone();
        return n > 0;
    }

    // The port's time-outs: a read returns at once with what is there (MAXDWORD, 0, 0), a
    // write fails once it has waited as long as a receive does; the port tells of each byte
    // it receives.
    bool setTimeouts() {
        COMMTIMEOUTS t{};
        t.ReadIntervalTimeout = MAXDWORD;
        t.WriteTotalTimeoutConstant = kReceiveTimeoutMs;
        if (!::SetCommTimeouts(port_, &t) || !::SetCommMask(port_, EV_RXCHAR)) {
            checkGone();
            return false;
        }
        return true;
    }

    // After a failed call: a port whose device has gone (a USB adapter pulled out) fails every
    // call from now on; a line error is cleared.
    void checkGone() {
        DWORD errors = 0;
        if (!::ClearCommError(port_, &errors, nullptr)) gone_ = true;
    }

    HANDLE port_;
    HANDLE lock_;    // the port's lock, held while the line is open
    HANDLE io_;      // signalled when an overlapped read or write completes
    HANDLE waitIo_;  // signalled when the wait for the port's events completes
    OVERLAPPED waitOverlapped_{};
    DWORD waitEvents_ = 0;
    bool waitPending_ = false;
    HANDLE wake_;  // signalled: stop waiting (nullptr: nothing but the port ends a wait)
    DCB savedSettings_;
    COMMTIMEOUTS savedTimeouts_;
    int restoreSlot_;
    bool gone_ = false;
};

}  // namespace

bool portLockHeld(const std::wstring& device) {
    const HANDLE lock = ::OpenMutexW(SYNCHRONIZE, FALSE, portLockName(device).c_str());
    if (!lock) return false;
    ::CloseHandle(lock);
    return true;
}

std::wstring serialDeviceName(const std::string& device) {
    std::wstring name = windows::widen(device);
    const bool bareCom = name.size() > 3 && (name[0] == L'C' || name[0] == L'c') &&
                         (name[1] == L'O' || name[1] == L'o') &&
                         (name[2] == L'M' || name[2] == L'm') &&
                         name.find_first_not_of(L"0123456789", 3) == std::wstring::npos;
    return bareCom ? L"\\\\.\\" + name : name;
}

DeviceCheck openFailure(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_UNIT:
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
            return DeviceCheck::of(DeviceProblem::missing);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_BUSY:
            // A COM port that another program has open refuses every further open, with
            // "access denied" from most drivers: it is busy, not forbidden.
            return DeviceCheck::busy(0);
        default:
            return DeviceCheck::other(windows::errorText(error));
    }
}

OpenedLine openWindowsSerialDevice(const std::string& device, const LineSettings& settings,
                                   const StopFlag* wake) {
    OpenedLine opened;
    const std::wstring name = serialDeviceName(device);
    const HANDLE lock = takePortLock(name, opened.check);
    if (!lock) return opened;
    const HANDLE port =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        opened.check = openFailure(::GetLastError());
        ::CloseHandle(lock);
        return opened;
    }
    DCB old{};
    old.DCBlength = sizeof old;
    COMMTIMEOUTS oldTimeouts{};
    // A file or another device is no serial port.
    if (::GetFileType(port) != FILE_TYPE_CHAR || !::GetCommState(port, &old) ||
        !::GetCommTimeouts(port, &oldTimeouts)) {
        ::CloseHandle(port);
        ::CloseHandle(lock);
        opened.check = DeviceCheck::of(DeviceProblem::notSerial);
        return opened;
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
    const HANDLE io = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE waitIo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!io || !waitIo || !::SetCommState(port, &dcb)) {
        const DWORD error = ::GetLastError();
        if (io) ::CloseHandle(io);
        if (waitIo) ::CloseHandle(waitIo);
        ::CloseHandle(port);
        ::CloseHandle(lock);
        opened.check = DeviceCheck::other(windows::errorText(error));
        return opened;
    }
    opened.line = std::make_unique<WindowsSerialLine>(port, lock, io, waitIo, old, oldTimeouts,
                                                      wakeUpEvent(wake ? wake->wakeUp() : nullptr));
    return opened;
}

std::string defaultSerialDevice(int port) {
    return "\\\\.\\COM" + std::to_string(port + 1);
}

std::unique_ptr<SerialLine> openSerialDevice(const std::string& device,
                                             const LineSettings& settings) {
    return openWindowsSerialDevice(device, settings, nullptr).line;
}

}  // namespace talvo
