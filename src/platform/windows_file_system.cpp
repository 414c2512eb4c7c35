// Files with DOS semantics on Windows, where they are native: drive letters, '\' and '/' as
// separators, names without regard to case, trailing dots meaning no extension. Program names
// are CP437; they reach the system as UTF-16. A name whose CP437 form matches an entry only
// through code page 437 (a character it cannot hold, shown as "■") resolves to that entry, as
// on Linux. The safe save writes a hidden file beside the target, flushes it and puts it in
// the target's place with ReplaceFileW (MoveFileExW with write-through where that cannot).
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "platform/cp437.h"
#include "platform/cp437_case.h"
#include "platform/file_system.h"
#include "platform/system_services.h"
#include "platform/windows_text.h"

namespace talvo {
namespace {

using windows::narrow;
using windows::widen;

class WindowsInputFile final : public InputFile {
  public:
    WindowsInputFile(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
    ~WindowsInputFile() override { ::CloseHandle(file_); }
    std::uint64_t size() const override { return size_; }
    bool read(void* buffer, std::size_t count) override {
        auto* p = static_cast<char*>(buffer);
        while (count > 0) {
            const std::size_t n = readSome(p, count);
            if (n == 0) return false;
            p += n;
            count -= n;
        }
        return true;
    }
    std::size_t readSome(void* buffer, std::size_t count) override {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        if (!::ReadFile(file_, buffer, want, &n, nullptr)) return 0;
        return n;
    }
    bool seek(std::uint64_t position) override {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(position);
        return ::SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) != FALSE;
    }

  private:
    HANDLE file_;
    std::uint64_t size_;
};

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool hasDrive(std::wstring_view p) {
    return p.size() >= 2 && p[1] == L':' && std::iswalpha(p[0]);
}

// The length of a full path's root: "C:\" or "\\server\share\".
std::size_t rootLength(std::wstring_view p) {
    if (hasDrive(p)) return p.size() > 2 && isSeparator(p[2]) ? 3 : 2;
    if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
        std::size_t at = 2;
        for (int part = 0; part < 2 && at < p.size(); ++part) {
            while (at < p.size() && !isSeparator(p[at]))
                ++at;
            if (at < p.size()) ++at;
        }
        return at;
    }
    return p.empty() ? 0 : 1;
}

// A device that a name reaches instead of a file ("COM1", "NUL.KBD"): the system's full form
// of such a name is \\.\COM1.
bool isDevicePath(std::wstring_view full) {
    return full.rfind(L"\\\\.\\", 0) == 0;
}

std::wstring fullPath(const std::wstring& path) {
    std::wstring out(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
        if (n == 0) return path;
        if (n < out.size()) {
            out.resize(n);
            return out;
        }
        out.resize(n);
    }
}

std::wstring joinPath(std::wstring_view dir, std::wstring_view name) {
    std::wstring out(dir);
    if (!out.empty() && !isSeparator(out.back())) out += L'\\';
    return out + std::wstring(name);
}

std::string upperKey(std::string_view cp437Name) {
    std::string k(cp437Name);
    for (char& c : k)
        c = static_cast<char>(cp437::upCase(static_cast<unsigned char>(c)));
    return k;
}

// The entry of `dir` that `component` names, as the folder holds it: the system's own match
// (without regard to case), else the first entry (in name order) whose CP437 form matches
// without regard to case; else the component itself.
std::wstring matchEntry(const std::wstring& dir, const std::wstring& component) {
    if (component.find_first_of(L"*?") == std::wstring::npos) {
        WIN32_FIND_DATAW entry{};
        const HANDLE one = ::FindFirstFileExW(joinPath(dir, component).c_str(), FindExInfoBasic,
                                              &entry, FindExSearchNameMatch, nullptr, 0);
        if (one != INVALID_HANDLE_VALUE) {
            ::FindClose(one);
            return entry.cFileName;
        }
    }
    const std::string want = upperKey(cp437::fromUtf8(narrow(component)));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(joinPath(dir, L"*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return component;
    std::vector<std::wstring> hits;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (upperKey(cp437::fromUtf8(narrow(name))) == want) hits.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    if (hits.empty()) return component;
    return *std::min_element(hits.begin(), hits.end());
}

// Seconds since 1970 of a file time (100 ns units since 1601, UTC).
std::int64_t unixSeconds(const FILETIME& t) {
    const std::uint64_t ticks = (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600LL;
}

WriteResult writeOutcome(DWORD error) {
    if (error == ERROR_SUCCESS) return {true, {}};
    return {false, cp437::fromUtf8(windows::errorText(error))};
}

DWORD lastError() {
    const DWORD e = ::GetLastError();
    return e == ERROR_SUCCESS ? ERROR_GEN_FAILURE : e;
}

// Writes all of `bytes`; ERROR_SUCCESS or the system's error.
DWORD writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(file, bytes.data(), chunk, &n, nullptr)) return lastError();
        if (n == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(n);
    }
    return ERROR_SUCCESS;
}

// Writes over the file itself, keeping its previous bytes in memory: a failed write puts them
// back.
DWORD writeInPlace(const std::wstring& path, std::string_view bytes) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    std::string old;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, buf, sizeof buf, &n, nullptr)) {
            const DWORD error = lastError();
            ::CloseHandle(file);
            return error;
        }
        if (n == 0) break;
        old.append(buf, n);
    }
    const auto rewrite = [file](std::string_view content) {
        LARGE_INTEGER start{};
        if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return lastError();
        if (const DWORD e = writeAll(file, content)) return e;
        if (!::SetEndOfFile(file) || !::FlushFileBuffers(file)) return lastError();
        return DWORD{ERROR_SUCCESS};
    };
    const DWORD error = rewrite(bytes);
    if (error != ERROR_SUCCESS) rewrite(old);
    ::CloseHandle(file);
    return error;
}

// The file a symbolic link (or a junction) leads to; the path itself for any other.
std::wstring followLinks(const std::wstring& path, DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n);
        n = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(file);
    if (n == 0 || n >= final.size()) return path;
    final.resize(n);
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + final.substr(8);
    if (final.rfind(L"\\\\?\\", 0) == 0) return final.substr(4);
    return final;
}

DWORD linkCount(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    return ok ? info.nNumberOfLinks : 1;
}

bool refusesNewFiles(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

struct Replaced {
    bool done = false;
    bool folderRefused = false;
    DWORD error = ERROR_SUCCESS;
};

// Writes the new content as a file of its own beside the target, complete and on disk before
// it takes the target's place, so that the previous file stays as it was on any failure.
Replaced replaceFile(const std::wstring& path, std::string_view bytes, bool existed,
                     DWORD attributes) {
    // The counter that names the temporary files (one per process).
    static unsigned counter = 0;
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring dir = path.substr(0, slash + 1);
    const std::wstring name = path.substr(slash + 1);
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = dir + L"~" + name + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
               std::to_wstring(++counter) + L".tmp";
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS) {
            const DWORD error = lastError();
            return {false, refusesNewFiles(error), error};
        }
    }
    if (file == INVALID_HANDLE_VALUE) return {false, false, ERROR_FILE_EXISTS};
    DWORD error = writeAll(file, bytes);
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file)) error = lastError();
    if (!::CloseHandle(file) && error == ERROR_SUCCESS) error = lastError();
    // The new file takes the attributes the target has (a new one: none).
    const DWORD wanted = existed ? (attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                                  FILE_ATTRIBUTE_SYSTEM))
                                 : FILE_ATTRIBUTE_NORMAL;
    if (error == ERROR_SUCCESS &&
        !::SetFileAttributesW(temp.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) {
        error = lastError();
    }
    if (error == ERROR_SUCCESS) {
        bool placed = false;
        if (existed) {
            placed = ::ReplaceFileW(path.c_str(), temp.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                    nullptr, nullptr) != FALSE;
            // Where the file system cannot replace (some network shares), or the target went
            // in the attempt, a plain move takes its place.
            if (!placed)
                placed = ::MoveFileExW(temp.c_str(), path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        } else {
            placed = ::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
        }
        if (!placed) error = lastError();
    }
    if (error != ERROR_SUCCESS) ::DeleteFileW(temp.c_str());
    return {error == ERROR_SUCCESS, false, error};
}

class WindowsFileSystem final : public FileSystem {
  public:
    WindowsFileSystem(std::string startDirectory, bool followProcess)
        : followProcess_(followProcess) {
        cwd_ = fullPath(startDirectory.empty() ? std::wstring(L".") : widen(startDirectory));
        trimSeparator(cwd_);
        cwd_ = resolve({});  // the folders' names as the disk holds them
        trimSeparator(cwd_);
    }

    std::unique_ptr<InputFile> openRead(std::string_view name) override {
        if (name.empty()) return nullptr;
        const std::wstring path = resolve(name);
        if (isDevicePath(path)) return nullptr;
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        LARGE_INTEGER size{};
        if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
            ::CloseHandle(file);
            return nullptr;
        }
        return std::make_unique<WindowsInputFile>(file, static_cast<std::uint64_t>(size.QuadPart));
    }

    WriteResult writeFile(std::string_view name, std::string_view bytes) override {
        if (name.empty()) return writeOutcome(ERROR_FILE_NOT_FOUND);
        std::wstring path = resolve(name);
        if (isDevicePath(path)) return writeOutcome(ERROR_INVALID_NAME);
        DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            path = followLinks(path, attributes);
            attributes = ::GetFileAttributesW(path.c_str());
        }
        const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
        if (!existed) {
            const DWORD error = ::GetLastError();
            // Only a missing file is made; a path through a missing folder is not.
            if (error != ERROR_FILE_NOT_FOUND) return writeOutcome(error);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return writeOutcome(ERROR_ACCESS_DENIED);
        } else if (attributes & FILE_ATTRIBUTE_READONLY) {
            return writeOutcome(ERROR_ACCESS_DENIED);  // a read-only file is not replaced
        }
        // A file with more names keeps them: it is written where it is.
        if (existed && linkCount(path) > 1) return writeOutcome(writeInPlace(path, bytes));
        const Replaced r = replaceFile(path, bytes, existed, attributes);
        if (r.folderRefused && existed) return writeOutcome(writeInPlace(path, bytes));
        return writeOutcome(r.done ? ERROR_SUCCESS : r.error);
    }

    std::string currentDirectory() const override { return cp437::fromUtf8(narrow(cwd_)); }

    bool changeDirectory(std::string_view name) override {
        std::wstring path = resolve(name);
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        if (followProcess_ && !::SetCurrentDirectoryW(path.c_str())) return false;
        trimSeparator(path);
        cwd_ = path;
        return true;
    }

    std::vector<DirectoryEntry> listDirectory(std::string_view directory) override {
        const std::wstring dir = resolve(directory.empty() ? std::string_view(".") : directory);
        std::vector<DirectoryEntry> out;
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            ::FindFirstFileExW(joinPath(dir, L"*").c_str(), FindExInfoBasic, &found,
                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (search == INVALID_HANDLE_VALUE) return out;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            DirectoryEntry entry;
            entry.name = cp437::fromUtf8(narrow(name));
            entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            entry.size = (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
            entry.modifiedSeconds = unixSeconds(found.ftLastWriteTime);
            out.push_back(std::move(entry));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        std::sort(out.begin(), out.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
        return out;
    }

    bool isDirectory(std::string_view name) override {
        const DWORD attributes = ::GetFileAttributesW(resolve(name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::string hostPath(std::string_view name) const override { return narrow(resolve(name)); }

    std::vector<std::string> driveRoots() const override {
        std::vector<std::string> roots;
        const DWORD present = ::GetLogicalDrives();
        for (int i = 0; i < 26; ++i)
            if (present & (1u << i))
                roots.push_back(std::string(1, static_cast<char>('A' + i)) + ":\\");
        return roots;
    }

    std::string driveDirectory(char drive) const override {
        const wchar_t letter =
            static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(drive)));
        if (letter < L'A' || letter > L'Z') return {};
        if (hasDrive(cwd_) && std::towupper(cwd_[0]) == letter) return currentDirectory();
        // Another drive's: the process's (the system keeps one for each drive), else its root.
        std::wstring path = fullPath(std::wstring(1, letter) + L":");
        trimSeparator(path);
        return cp437::fromUtf8(narrow(path));
    }

  private:
    // A folder's path without a separator at its end, but for a root ("C:\").
    static void trimSeparator(std::wstring& path) {
        while (path.size() > rootLength(path) && isSeparator(path.back()))
            path.pop_back();
    }

    // The full path a program name names, against the current directory; each component the
    // system does not find by itself is matched through its CP437 form.
    std::wstring resolve(std::string_view name) const {
        const std::wstring host = widen(cp437::toUtf8(name));
        std::wstring combined;
        if (host.size() >= 2 && isSeparator(host[0]) && isSeparator(host[1])) {
            combined = host;  // \\server\share\...
        } else if (hasDrive(host)) {
            const bool sameDrive =
                hasDrive(cwd_) && std::towupper(host[0]) == std::towupper(cwd_[0]);
            if (host.size() > 2 && isSeparator(host[2])) {
                combined = host;
            } else {
                // "D:X": against that drive's current directory (the process's for another
                // drive than ours).
                combined = joinPath(sameDrive ? cwd_ : fullPath(host.substr(0, 2)), host.substr(2));
            }
        } else if (!host.empty() && isSeparator(host[0])) {
            combined = cwd_.substr(0, rootLength(cwd_)) + host.substr(1);
        } else {
            combined = joinPath(cwd_, host);
        }
        const std::wstring full = fullPath(combined);
        if (isDevicePath(full)) return full;
        const std::size_t root = rootLength(full);
        std::wstring resolved = full.substr(0, root);
        std::size_t at = root;
        while (at < full.size()) {
            std::size_t end = at;
            while (end < full.size() && !isSeparator(full[end]))
                ++end;
            const std::wstring component = full.substr(at, end - at);
            if (!component.empty()) resolved = joinPath(resolved, matchEntry(resolved, component));
            at = end + 1;
        }
        return resolved;
    }

    std::wstring cwd_;
    bool followProcess_;
};

}  // namespace

std::unique_ptr<FileSystem> makeSystemFileSystem(std::string startDirectory, bool followProcess) {
    return std::make_unique<WindowsFileSystem>(std::move(startDirectory), followProcess);
}

}  // namespace talvo
