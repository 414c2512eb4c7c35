// A file that grows by whole records, each on the disk once it has been written (a record that
// was written survives the program's crash and the machine's), never truncated: what was there
// stays, and a record is added after it in one write. Each system opens its own
// (posix_append_file.cpp).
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
    virtual ~AppendFile() = default;

    // The file's size when it was opened (0: new or empty).
    virtual std::uint64_t sizeAtOpen() const = 0;
    // Appends the bytes and flushes them to the disk.
    virtual WriteResult append(std::string_view bytes) = 0;

  protected:
    AppendFile() = default;
    AppendFile(const AppendFile&) = default;
    AppendFile& operator=(const AppendFile&) = default;
};

}  // namespace talvo
