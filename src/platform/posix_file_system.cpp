#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
std::string matchEntry(const std::string& dir, const std::string& component) {
    const std::string exact = cp437::toUtf8(component);
    struct stat st {};
    const std::string exactPath = (dir == "/" ? "" : dir) + "/" + exact;
    if (::lstat(exactPath.c_str(), &st) == 0) return exact;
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

}  // namespace

std::vector<std::string> pathComponents(std::string_view path, std::string_view separators) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (separators.find(c) != std::string_view::npos) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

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

bool PosixFileSystem::writeFile(std::string_view name, std::string_view bytes) {
    if (name.empty()) return false;
    std::string path = hostPath(name);
    // Replace what a symbolic link points to, not the link.
    char real[PATH_MAX];
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), real)) {
        path = real;
    }
    bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) return false;
    const auto slash = path.rfind('/');
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = dir + (dir == "/" ? "" : "/") + "." + path.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    mode_t mode;
    if (existed) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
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
