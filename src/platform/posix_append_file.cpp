/*
 * Appends bytes to a file and syncs them before reporting success. O_APPEND makes the kernel put
 * each write at the current end of the file, while the size reported is the one read once at
 * opening. Failures come back as the system's error text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/append_file.h"

namespace talvo {
namespace {

class PosixAppendFile final : public AppendFile {
  public:
    PosixAppendFile(int fd, std::uint64_t size) : fd_(fd), sizeAtOpen_(size) {}
    ~PosixAppendFile() override { ::close(fd_); }
    PosixAppendFile(const PosixAppendFile&) = delete;
    PosixAppendFile& operator=(const PosixAppendFile&) = delete;

    std::uint64_t sizeAtOpen() const override { return sizeAtOpen_; }
    WriteResult append(std::string_view bytes) override;

  private:
    int fd_;
    std::uint64_t sizeAtOpen_;
};

WriteResult PosixAppendFile::append(std::string_view bytes) {
    // One write where the system allows it, so that a reader never sees half a record of a
    // writer that is still alive.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing sets no errno, so it is reported as a full disk. Bytes from
        // earlier rounds stay in the file.
        if (n <= 0) return {false, std::strerror(n < 0 ? errno : ENOSPC)};
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // EINVAL means the target cannot be synced, as with a pipe, and does not count as failure.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return {false, std::strerror(errno)};
    return {true, {}};
}

}  // namespace

std::unique_ptr<AppendFile> AppendFile::open(const std::string& hostPath, std::string& reason) {
    const int fd = ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    ::fstat(fd, &st);
    return std::make_unique<PosixAppendFile>(fd, static_cast<std::uint64_t>(st.st_size));
}

}  // namespace talvo
