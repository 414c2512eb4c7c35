#include "platform/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace talvo {
namespace {

// One prepared file, with everything the handler needs already made.
struct Prepared {
    std::string path;
    std::string temporary;  // hidden, beside it
    std::string directory;  // flushed after the rename
    std::string bytes;
    mode_t mode = 0;
    std::string written;  // the lines that say what became of it
    std::string failed;
};

// Two of them: the program fills the one the handler does not see, then makes it the one it
// sees. The handler interrupts the program's only thread, so it never meets a half-made one.
Prepared slots[2];
std::atomic<int> shown{-1};

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void prepareRecoveryFile(const std::string& hostPath, std::string_view bytes,
                         const std::string& permissionsOf) {
    const int now = shown.load(std::memory_order_acquire);
    if (now >= 0 && slots[now].path == hostPath && slots[now].bytes == bytes) return;
    Prepared& p = slots[now == 0 ? 1 : 0];
    p.path = hostPath;
    const std::size_t slash = hostPath.rfind('/');
    p.directory = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    p.temporary = (p.directory == "/" ? "" : p.directory) + "/." + name + ".tmp";
    p.bytes.assign(bytes);
    struct stat st {};
    if (::stat(permissionsOf.c_str(), &st) == 0) {
        p.mode = st.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        p.mode = 0666 & ~mask;
    }
    p.written = "talvo: the changes not saved are in " + hostPath + "\n";
    p.failed = "talvo: the changes not saved could not be written to " + hostPath + "\n";
    shown.store(now == 0 ? 1 : 0, std::memory_order_release);
}

void dropRecoveryFile() {
    shown.store(-1, std::memory_order_release);
}

RecoveryWrite writeRecoveryFile() {
    const int now = shown.load(std::memory_order_acquire);
    if (now < 0) return RecoveryWrite::nothing;
    const Prepared& p = slots[now];
    const int savedErrno = errno;
    // A fresh file of our own under the hidden name, never one that a link there points to.
    ::unlink(p.temporary.c_str());
    const int fd =
        ::open(p.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && writeAll(fd, p.bytes) && ::fchmod(fd, p.mode) == 0 && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(p.temporary.c_str(), p.path.c_str()) == 0;
    if (ok) {
        // The new name on the disk too.
        const int dir = ::open(p.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    } else if (fd >= 0) {
        ::unlink(p.temporary.c_str());
    }
    errno = savedErrno;
    return ok ? RecoveryWrite::written : RecoveryWrite::failed;
}

void tellRecoveryFile(RecoveryWrite what) {
    const int now = shown.load(std::memory_order_acquire);
    if (now < 0 || what == RecoveryWrite::nothing) return;
    const int savedErrno = errno;
    writeAll(STDERR_FILENO,
             what == RecoveryWrite::written ? slots[now].written : slots[now].failed);
    errno = savedErrno;
}

}  // namespace talvo
