// A file that grows by whole records, each on the disk once it has been written (a record that
// was written survives the program's crash and the machine's), never truncated: what was there
// stays, and a record is added after it in one write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace talvo {

class AppendFile {
  public:
    // Opens the file at the host path for appending, created when missing; nullptr with the
    // system's reason when it cannot be.
    static std::unique_ptr<AppendFile> open(const std::string& hostPath, std::string& reason);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // The file's size when it was opened (0: new or empty).
    std::uint64_t sizeAtOpen() const { return sizeAtOpen_; }
    // Appends the bytes and flushes them to the disk.
    WriteResult append(std::string_view bytes);

  private:
    AppendFile(int fd, std::uint64_t size) : fd_(fd), sizeAtOpen_(size) {}
    int fd_;
    std::uint64_t sizeAtOpen_;
};

}  // namespace talvo
