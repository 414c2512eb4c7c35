#include <windows.h>

#include "platform/append_file.h"
#include "platform/windows_text.h"

namespace talvo {
namespace {

class WindowsAppendFile final : public AppendFile {
  public:
    WindowsAppendFile(HANDLE file, std::uint64_t size) : file_(file), sizeAtOpen_(size) {}
    ~WindowsAppendFile() override { ::CloseHandle(file_); }
    WindowsAppendFile(const WindowsAppendFile&) = delete;
    WindowsAppendFile& operator=(const WindowsAppendFile&) = delete;

    std::uint64_t sizeAtOpen() const override { return sizeAtOpen_; }
    WriteResult append(std::string_view bytes) override;

  private:
    HANDLE file_;
    std::uint64_t sizeAtOpen_;
};

WriteResult WindowsAppendFile::append(std::string_view bytes) {
    // Opened for appending only: every write goes to the end, in one piece where the system
    // allows it.
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD chunk =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(file_, bytes.data(), chunk, &n, nullptr))
            return {false, windows::errorText(::GetLastError())};
        if (n == 0) return {false, windows::errorText(ERROR_DISK_FULL)};
        bytes.remove_prefix(n);
    }
    // A device (NUL, a console) has nothing to flush.
    if (!::FlushFileBuffers(file_) && ::GetLastError() != ERROR_INVALID_FUNCTION &&
        ::GetLastError() != ERROR_INVALID_HANDLE)
        return {false, windows::errorText(::GetLastError())};
    return {true, {}};
}

}  // namespace

std::unique_ptr<AppendFile> AppendFile::open(const std::string& hostPath, std::string& reason) {
    // Others may read the records while they grow (and open the file to add their own).
    const HANDLE file = ::CreateFileW(windows::widen(hostPath).c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = windows::errorText(::GetLastError());
        return nullptr;
    }
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file, &size);
    return std::make_unique<WindowsAppendFile>(file, static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace talvo
