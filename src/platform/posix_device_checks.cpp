/*
 * Turns stat results and errno values into a DeviceCheck that says why a device cannot be opened.
 * A busy error leads on to a search of /proc for the process that holds the device: first the lock
 * table, then the open descriptors of other processes. A holder that cannot be found is reported
 * as 0. The functions keep no state between calls, so each answer reflects the system at that
 * moment.
 */
#include "platform/posix_device_checks.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace talvo {
namespace {

namespace fs = std::filesystem;

std::string groupName(gid_t gid) {
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles from 4096 bytes up to 1 MiB; a
    // group that is not found is given as its number, such as "20".
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found && found->gr_name) return found->gr_name;
    return std::to_string(gid);
}

// The holder of an flock lock on the device: lines such as
// "3: FLOCK  ADVISORY  WRITE 1234 00:19:5 0 EOF" (device of the file system in hexadecimal,
// then the inode); waiters ("3: -> FLOCK ...") hold nothing.
int lockHolder(const struct stat& node) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, pid, id;
        words >> number >> kind >> mode >> access >> pid >> id;
        // In a waiter's line the "->" lands in kind, so this test drops it together with the other
        // kinds of lock.
        if (kind != "FLOCK") continue;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(id.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) continue;
        // "00:19:5" gives major 0, minor 25 and inode 5; all three must match, as an inode number
        // is unique only within its file system.
        if (major == ::major(node.st_dev) && minor == ::minor(node.st_dev) && inode == node.st_ino)
            return std::atoi(pid.c_str());
    }
    return 0;
}

// Another process with the device open.
int openedBy(const std::string& path) {
    std::error_code ec;
    // The links under a process's fd folder show resolved paths, so a symbolic link to the device
    // must be resolved before comparing.
    const fs::path device = fs::canonical(path, ec);
    if (ec) return 0;
    const int self = static_cast<int>(::getpid());
    for (const auto& process : fs::directory_iterator("/proc", ec)) {
        const std::string name = process.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::atoi(name.c_str());
        if (pid == self) continue;
        std::error_code fdError;
        // An fd folder that may not be read gives an empty loop, so a holder run by another user
        // can stay unfound.
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == device) return pid;
        }
    }
    return 0;
}

}  // namespace

std::string systemReason(int error) {
    return std::strerror(error);
}

DeviceCheck checkBeforeOpen(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return DeviceCheck::of(DeviceProblem::missing);
        if (errno == EACCES) return DeviceCheck::of(DeviceProblem::noPermission);
        return DeviceCheck::other(systemReason(errno));
    }
    if (!S_ISCHR(st.st_mode)) return DeviceCheck::of(DeviceProblem::notSerial);
    return {};
}

DeviceCheck checkOpenFailure(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENXIO:
        case ENODEV:
        case EIO:
            // No device behind the node (a UART that is not there) counts as none at all.
            return DeviceCheck::of(DeviceProblem::missing);
        case EACCES:
        case EPERM: {
            DeviceCheck c = DeviceCheck::of(DeviceProblem::noPermission);
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0) {
                c.group = groupName(st.st_gid);
                // Both bits are needed: mode 0660 gives true, 0620 false.
                c.groupMayUse = (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP);
            }
            return c;
        }
        case EBUSY:
            return checkBusyDevice(path);
        default:
            return DeviceCheck::other(systemReason(error));
    }
}

DeviceCheck checkBusyDevice(const std::string& path) {
    return DeviceCheck::busy(findDeviceHolder(path));
}

int findDeviceHolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // A lock is the stronger evidence, since a process may have the device open without claiming
    // it.
    if (const int pid = lockHolder(st)) return pid;
    return openedBy(path);
}

}  // namespace talvo
