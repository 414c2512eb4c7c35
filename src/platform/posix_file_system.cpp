#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/cp437_case.h"

namespace talvo {
namespace {

class PosixInputFile final : public InputFile {
  public:
    PosixInputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~PosixInputFile() override { ::close(fd_); }
    std::uint64_t size() const override { return size_; }
    bool read(void* buffer, std::size_t count) override {
        auto* p = static_cast<char*>(buffer);
        while (count > 0) {
            const ssize_t n = ::read(fd_, p, count);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }
    std::size_t readSome(void* buffer, std::size_t count) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, count);
            if (n < 0 && errno == EINTR) continue;
            return n < 0 ? 0 : static_cast<std::size_t>(n);
        }
    }
    bool seek(std::uint64_t position) override {
        return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
    }

  private:
    int fd_;
    std::uint64_t size_;
};

std::string upperKey(std::string_view cp437Name) {
    std::string k(cp437Name);
    for (char& c : k)
        c = static_cast<char>(cp437::upCase(static_cast<unsigned char>(c)));
    return k;
}

// Splits a program name into components; '\' and '/' both separate, a leading drive letter
// ("C:") has no meaning here and is dropped.
std::vector<std::string> components(std::string_view name, bool& absolute) {
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        name.remove_prefix(2);
    }
    absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    return pathComponents(name);
}

std::vector<std::string> splitHost(const std::string& path) {
    return pathComponents(path, "/");
}

std::string joinHost(const std::vector<std::string>& parts) {
    if (parts.empty()) return "/";
    std::string s;
    for (const auto& p : parts)
        s += "/" + p;
    return s;
}

// The entry of `dir` that `component` names: an exact match wins, else the first entry (in
// byte order) whose CP437 form matches without regard to case; else the component itself.
// Trailing dots mean nothing, as on DOS ("NOEXT." is "NOEXT"), unless an entry has them.
std::string matchEntry(const std::string& dir, std::string component) {
    const std::string exact = cp437::toUtf8(component);
    struct stat st {};
    const std::string exactPath = (dir == "/" ? "" : dir) + "/" + exact;
    if (::lstat(exactPath.c_str(), &st) == 0) return exact;
    const auto kept = component.find_last_not_of('.');
    if (kept != std::string::npos && kept + 1 < component.size()) {
        component.resize(kept + 1);
        return matchEntry(dir, component);
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return exact;
    const std::string want = upperKey(component);
    std::vector<std::string> hits;
    while (dirent* e = ::readdir(d)) {
        const std::string host = e->d_name;
        if (host == "." || host == "..") continue;
        if (upperKey(cp437::fromUtf8(host)) == want) hits.push_back(host);
    }
    ::closedir(d);
    if (hits.empty()) return exact;
    std::sort(hits.begin(), hits.end());
    return hits.front();
}

// Writes all bytes at `at`; 0, or the system's error number.
int writeAll(int fd, std::string_view bytes, off_t at) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a path names, through any symbolic links, also when the last one points nowhere
// yet (the file is then created where it points). A chain that does not end (a link that loops)
// is left at a link, which the caller refuses.
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) return path;
        target.resize(static_cast<std::size_t>(n));
        if (target[0] != '/') target = path.substr(0, path.rfind('/') + 1) + target;
        path = target;
    }
    return path;
}

// A file marked read-only (no write permission for anyone) is not written, also not by root,
// as a read-only file is not on DOS. 0, or why not.
int mayWrite(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

bool mayWriteFolder(const std::string& dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 &&
           ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Keeps the first error of a sequence of steps.
void firstError(int& error, int next) {
    if (error == 0) error = next;
}

int closeError(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

// Writes over the file itself, keeping its previous bytes in memory: a failed write puts them
// back. 0, or the system's error number.
int writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string old;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(old.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        old.append(buf, static_cast<std::size_t>(n));
    }
    int error = writeAll(fd, bytes, 0);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0) {
        writeAll(fd, old, 0);
        [[maybe_unused]] const int t = ::ftruncate(fd, static_cast<off_t>(old.size()));
        ::fsync(fd);
    }
    firstError(error, closeError(fd));
    return error;
}

enum class Replace { done, failed, folderRefused };

struct Replaced {
    Replace how;
    int error = 0;  // why it failed
};

bool refusesNewFiles(int error) {
    return error == EACCES || error == EROFS || error == EPERM;
}

// Gives an unnamed file of the folder a name; false (errno set) when the system cannot.
bool nameUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// A free hidden name beside the target for the moment before the rename.
std::string temporaryName(const std::string& dir, const std::string& path, unsigned attempt) {
    static unsigned counter = 0;
    return dir + (dir == "/" ? "" : "/") + "." + path.substr(path.rfind('/') + 1) + "." +
           std::to_string(::getpid()) + "." + std::to_string(++counter + attempt);
}

// A new content written as a file of its own beside its target, not yet on disk or named.
struct Replacement {
    int fd = -1;
    std::string temp;  // its name where the file system has no unnamed files
};

// Writes the new content as a file of its own beside the target. Where the file system allows
// it the new file has no name while it is written: a killed run leaves nothing.
Replaced prepareReplacement(const std::string& dir, const std::string& path, std::string_view bytes,
                            mode_t mode, const struct stat* old, Replacement& r) {
    r.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (r.fd < 0) {
        if (refusesNewFiles(errno)) return {Replace::folderRefused, errno};
        r.temp = dir + (dir == "/" ? "" : "/") + "." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
        r.fd = ::mkstemp(r.temp.data());
        if (r.fd < 0) {
            return {refusesNewFiles(errno) ? Replace::folderRefused : Replace::failed, errno};
        }
    }
    int error = writeAll(r.fd, bytes, 0);
    if (old) [[maybe_unused]]
        const int owned = ::fchown(r.fd, old->st_uid, old->st_gid);
    if (error == 0 && ::fchmod(r.fd, mode) != 0) error = errno;
    if (error != 0) {
        ::close(r.fd);
        if (!r.temp.empty()) ::unlink(r.temp.c_str());
        r = Replacement{};
        return {Replace::failed, error};
    }
    return {Replace::done, 0};
}

// Gives the new file, once it is on disk (`flushed` is the outcome of that), the target's name:
// at once where there is no file of that name yet, else through a hidden name and a rename over
// the target, so that the previous file stays as it was on any failure.
Replaced commitReplacement(const std::string& dir, const std::string& path, bool hadFile,
                           Replacement& r, int flushed) {
    int error = flushed;
    if (error == 0 && r.temp.empty()) {
        if (!hadFile && nameUnnamed(r.fd, path)) {
            error = closeError(r.fd);
            return {error == 0 ? Replace::done : Replace::failed, error};
        }
        for (unsigned attempt = 0; attempt < 100 && r.temp.empty(); ++attempt) {
            std::string name = temporaryName(dir, path, attempt);
            if (nameUnnamed(r.fd, name)) {
                r.temp = std::move(name);
            } else if (errno != EEXIST) {
                error = errno;
                break;
            }
        }
        if (r.temp.empty()) firstError(error, EEXIST);
    }
    firstError(error, closeError(r.fd));
    if (error == 0 && ::rename(r.temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0 && !r.temp.empty()) ::unlink(r.temp.c_str());
    return {error == 0 ? Replace::done : Replace::failed, error};
}

// Writes the new content as a file of its own, complete and on disk before it takes the
// target's name, so that the previous file stays as it was on any failure.
Replaced replaceFile(const std::string& dir, const std::string& path, std::string_view bytes,
                     mode_t mode, const struct stat* old) {
    Replacement r;
    if (const Replaced prepared = prepareReplacement(dir, path, bytes, mode, old, r);
        prepared.how != Replace::done) {
        return prepared;
    }
    return commitReplacement(dir, path, old != nullptr, r, ::fsync(r.fd) == 0 ? 0 : errno);
}

WriteResult writeOutcome(int error) {
    if (error == 0) return {true, {}};
    return {false, cp437::fromUtf8(std::strerror(error))};
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string startDirectory, bool followProcess)
    : followProcess_(followProcess) {
    if (startDirectory.empty()) {
        char buf[PATH_MAX];
        startDirectory = ::getcwd(buf, sizeof buf) ? buf : "/";
    }
    cwd_ = joinHost(splitHost(startDirectory));
}

std::string PosixFileSystem::hostPath(std::string_view name) const {
    bool absolute = false;
    const auto parts = components(name, absolute);
    std::vector<std::string> resolved = absolute ? std::vector<std::string>{} : splitHost(cwd_);
    for (const auto& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        resolved.push_back(matchEntry(joinHost(resolved), part));
    }
    return joinHost(resolved);
}

std::unique_ptr<InputFile> PosixFileSystem::openRead(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string path = hostPath(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<PosixInputFile>(fd, static_cast<std::uint64_t>(st.st_size));
}

WriteResult PosixFileSystem::writeFile(std::string_view name, std::string_view bytes) {
    if (name.empty()) return writeOutcome(ENOENT);
    const std::string path = followLinks(hostPath(name));
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    // Only a missing file is made; a link that loops or a path through a file is not.
    if (!existed && errno != ENOENT) return writeOutcome(errno);
    // A device or a FIFO takes no setup: it would be written neither atomically nor whole.
    if (existed && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return writeOutcome(EISDIR);
        return {false, "Not a regular file"};
    }
    if (existed) {
        if (const int refused = mayWrite(path, st)) return writeOutcome(refused);
    }
    const auto slash = path.rfind('/');
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    // A folder we may not write into holds no new file; a file with more links keeps them.
    if (existed && (st.st_nlink > 1 || !mayWriteFolder(dir))) {
        return writeOutcome(writeInPlace(path, bytes));
    }
    mode_t mode;
    if (existed) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const Replaced r = replaceFile(dir, path, bytes, mode, existed ? &st : nullptr);
    if (r.how == Replace::folderRefused && existed) return writeOutcome(writeInPlace(path, bytes));
    return writeOutcome(r.how == Replace::done ? 0 : r.error);
}

std::vector<WriteResult> PosixFileSystem::writeFiles(const std::vector<FileToWrite>& files) {
    // Open new files at a time, each flush covering them all.
    constexpr std::size_t kFilesPerFlush = 64;
    struct Job {
        std::size_t index;
        std::string dir;
        std::string path;
        bool existed;
        Replacement file;
    };
    std::vector<WriteResult> results(files.size());
    std::vector<Job> jobs;
    const auto flush = [&] {
        if (jobs.empty()) return;
        // One flush of the file system for all of them (as package managers do), or where that
        // fails each file's own.
        const bool together = ::syncfs(jobs.front().file.fd) == 0;
        for (Job& j : jobs) {
            const int flushed = together || ::fsync(j.file.fd) == 0 ? 0 : errno;
            const Replaced r = commitReplacement(j.dir, j.path, j.existed, j.file, flushed);
            results[j.index] = writeOutcome(r.how == Replace::done ? 0 : r.error);
        }
        jobs.clear();
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileToWrite& f = files[i];
        // A plain replacement (a regular file of one link, ours to replace, in a folder that
        // takes new files, or no file yet) joins the batch; anything else is written alone.
        const std::string path = f.name.empty() ? std::string() : followLinks(hostPath(f.name));
        struct stat st {};
        const bool existed = !path.empty() && ::stat(path.c_str(), &st) == 0;
        const auto slash = path.rfind('/');
        const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
        const bool plain =
            !path.empty() && (existed ? S_ISREG(st.st_mode) && mayWrite(path, st) == 0 &&
                                            st.st_nlink == 1 && mayWriteFolder(dir)
                                      : errno == ENOENT);
        Job job{i, dir, path, existed, {}};
        mode_t mode = 0;
        if (existed) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (!plain ||
            prepareReplacement(dir, path, f.bytes, mode, existed ? &st : nullptr, job.file).how !=
                Replace::done) {
            results[i] = writeFile(f.name, f.bytes);
            continue;
        }
        jobs.push_back(std::move(job));
        if (jobs.size() == kFilesPerFlush) flush();
    }
    flush();
    return results;
}

std::string PosixFileSystem::currentDirectory() const {
    return cp437::fromUtf8(cwd_);
}

bool PosixFileSystem::changeDirectory(std::string_view name) {
    const std::string path = hostPath(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::access(path.c_str(), X_OK) != 0) return false;
    if (followProcess_ && ::chdir(path.c_str()) != 0) return false;
    cwd_ = path;
    return true;
}

bool PosixFileSystem::isDirectory(std::string_view name) {
    struct stat st {};
    return ::stat(hostPath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<DirectoryEntry> PosixFileSystem::listDirectory(std::string_view directory) {
    const std::string dir = hostPath(directory.empty() ? std::string_view(".") : directory);
    std::vector<DirectoryEntry> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string host = e->d_name;
        if (host == "." || host == "..") continue;
        struct stat st {};
        const std::string full = (dir == "/" ? "" : dir) + "/" + host;
        if (::stat(full.c_str(), &st) != 0) continue;
        DirectoryEntry entry;
        entry.name = cp437::fromUtf8(host);
        entry.isDirectory = S_ISDIR(st.st_mode);
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace talvo
