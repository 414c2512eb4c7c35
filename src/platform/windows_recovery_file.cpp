#include <windows.h>

#include <mutex>

#include "platform/recovery_file.h"
#include "platform/windows_text.h"

namespace talvo {
namespace {

// The prepared file. On Windows an ending (Ctrl-C, Ctrl-Break, the console window closed) is
// served on a thread of its own, so the program's updates and the write take turns.
struct Prepared {
    bool ready = false;
    std::wstring path;
    std::wstring temporary;  // hidden, beside it
    std::string bytes;
    std::string written;  // the lines that say what became of it
    std::string failed;
};

std::mutex lock;
Prepared prepared;

bool writeAll(HANDLE h, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD done = 0;
        if (!::WriteFile(h, p, chunk, &done, nullptr) || done == 0) return false;
        p += done;
        left -= done;
    }
    return true;
}

}  // namespace

void prepareRecoveryFile(const std::string& hostPath, std::string_view bytes,
                         const std::string& /*permissionsOf*/) {
    const std::wstring path = windows::widen(hostPath);
    const std::lock_guard<std::mutex> guard(lock);
    if (prepared.ready && prepared.path == path && prepared.bytes == bytes) return;
    prepared.path = path;
    const std::size_t slash = path.find_last_of(L"\\/");
    prepared.temporary = slash == std::wstring::npos
                             ? L"." + path + L".tmp"
                             : path.substr(0, slash + 1) + L"." + path.substr(slash + 1) + L".tmp";
    prepared.bytes.assign(bytes);
    prepared.written = "talvo: the changes not saved are in " + hostPath + "\r\n";
    prepared.failed = "talvo: the changes not saved could not be written to " + hostPath + "\r\n";
    prepared.ready = true;
}

void dropRecoveryFile() {
    const std::lock_guard<std::mutex> guard(lock);
    prepared.ready = false;
}

RecoveryWrite writeRecoveryFile() {
    const std::lock_guard<std::mutex> guard(lock);
    if (!prepared.ready) return RecoveryWrite::nothing;
    const DWORD savedError = ::GetLastError();
    HANDLE h = ::CreateFileW(prepared.temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
    bool ok = h != INVALID_HANDLE_VALUE && writeAll(h, prepared.bytes) && ::FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE && !::CloseHandle(h)) ok = false;
    if (ok) {
        ok = ::MoveFileExW(prepared.temporary.c_str(), prepared.path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (ok) {
        ::SetFileAttributesW(prepared.path.c_str(), FILE_ATTRIBUTE_NORMAL);
    } else if (h != INVALID_HANDLE_VALUE) {
        ::DeleteFileW(prepared.temporary.c_str());
    }
    ::SetLastError(savedError);
    return ok ? RecoveryWrite::written : RecoveryWrite::failed;
}

void tellRecoveryFile(RecoveryWrite what) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!prepared.ready || what == RecoveryWrite::nothing) return;
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    (void)writeAll(err, what == RecoveryWrite::written ? prepared.written : prepared.failed);
}

}  // namespace talvo
