// Files with DOS semantics: names are CP437, case-insensitive, with '\' or '/' as separators,
// trailing dots meaning no extension; saving replaces a file atomically, so a failed write never
// destroys the previous file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// The non-empty components of a path, split at any of `separators` (program names use both
// '\' and '/'; host paths only '/').
std::vector<std::string> pathComponents(std::string_view path, std::string_view separators = "/\\");

class InputFile {
  public:
    virtual ~InputFile() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `count` bytes at the current position; false on any shortfall or error.
    [[nodiscard]] virtual bool read(void* buffer, std::size_t count) = 0;
    [[nodiscard]] virtual bool seek(std::uint64_t position) = 0;
    // Reads at most `count` bytes; the number read, 0 at the end or on error.
    [[nodiscard]] virtual std::size_t readSome(void* buffer, std::size_t count) = 0;
};

struct DirectoryEntry {
    std::string name;  // CP437, as the program shows it
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;  // seconds since 1970, local wall clock
};

// What a write came to: written, or the system's reason why not, in its words and CP437
// ("Permission denied", "No space left on device").
struct [[nodiscard]] WriteResult {
    bool written = false;
    std::string reason;
    explicit operator bool() const { return written; }
};

// A file to write and its content (the name in CP437).
struct FileToWrite {
    std::string name;
    std::string bytes;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Opens an existing regular file for reading; nullptr when it cannot be opened (missing,
    // a directory, no permission).
    virtual std::unique_ptr<InputFile> openRead(std::string_view name) = 0;
    // Creates or replaces a file with `bytes`: written as a new file in the same folder (unnamed
    // while it is written, where the file system allows it), flushed, then renamed over the
    // target. A file with more than one link, or in a folder that takes no new files, is
    // written in place, its previous bytes put back when the write fails. A read-only file is
    // not replaced; a symbolic link is written through, also when it points nowhere yet, but a
    // link that loops is refused. On any failure the old file stays as it was.
    virtual WriteResult writeFile(std::string_view name, std::string_view bytes) = 0;
    // Writes several files, each as writeFile does; where it can, the new files are flushed to
    // disk together before any of them takes its name. One result per file, in order.
    virtual std::vector<WriteResult> writeFiles(const std::vector<FileToWrite>& files);
    // The current directory in full form (CP437, '/' separated, no trailing separator but for
    // the root).
    virtual std::string currentDirectory() const = 0;
    [[nodiscard]] virtual bool changeDirectory(std::string_view name) = 0;
    // The entries of a directory ("." and ".." left out), sorted by name; empty when unreadable.
    virtual std::vector<DirectoryEntry> listDirectory(std::string_view directory) = 0;
    virtual bool isDirectory(std::string_view name) = 0;
    // The host (UTF-8) path a program name resolves to.
    virtual std::string hostPath(std::string_view name) const = 0;
    // The roots of the drives that exist ("A:\\", "C:\\", in order), where the system has
    // drives; none elsewhere.
    virtual std::vector<std::string> driveRoots() const { return {}; }
    // The current directory of a drive ('A' to 'Z'), as currentDirectory gives it ("D:\\WORK"),
    // where the system has drives; empty elsewhere.
    virtual std::string driveDirectory(char drive) const {
        (void)drive;
        return {};
    }
};

// POSIX implementation. Relative names resolve against its own current directory, which starts
// as `startDirectory` (the process's one when empty); with `followProcess` a change of directory
// also changes the process's, so that child processes start there.
class PosixFileSystem final : public FileSystem {
  public:
    explicit PosixFileSystem(std::string startDirectory = {}, bool followProcess = false);

    std::unique_ptr<InputFile> openRead(std::string_view name) override;
    WriteResult writeFile(std::string_view name, std::string_view bytes) override;
    std::vector<WriteResult> writeFiles(const std::vector<FileToWrite>& files) override;
    std::string currentDirectory() const override;
    [[nodiscard]] bool changeDirectory(std::string_view name) override;
    std::vector<DirectoryEntry> listDirectory(std::string_view directory) override;
    bool isDirectory(std::string_view name) override;
    std::string hostPath(std::string_view name) const override;

  private:
    std::string cwd_;  // host path, absolute
    bool followProcess_;
};

}  // namespace talvo
