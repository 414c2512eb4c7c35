/*
 * Runs PosixFileSystem on real temporary directories. Each test plants files, links or modes
 * straight on the disk, passes DOS-style names to the class, then checks the result with TempDir
 * or system calls, so that a mistake in the class cannot hide itself. Directory listings and inode
 * numbers show what contents cannot: leftover temporary files, and whether a write replaced a file
 * or went into it. Modes are set after the files they protect are written. File-size limits and
 * signal handlers belong to the whole process, so they are either restored at once or changed in a
 * forked child.
 */
#include "platform/file_system.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::readAll;
using test::TempDir;

TEST(FileSystem, NamesAreCaseInsensitiveWithBothSeparators) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("Sub/Deeper"));
    dir.write("Sub/Deeper/Setup.Kbd", "abc");
    PosixFileSystem fs(dir.path());
    // Four spellings of one file. In the last, "x" does not exist, so "sub/x/.." has to be folded
    // to "sub" in the text of the name; the kernel would fail on the missing folder.
    for (const char* name : {"SUB\\DEEPER\\SETUP.KBD", "sub/deeper/setup.kbd",
                             "C:SUB/Deeper\\SETUP.KBD", "./sub/x/../deeper/setup.kbd"}) {
        EXPECT_EQ(readAll(fs, name), "abc") << name;
    }
    EXPECT_EQ(readAll(fs, dir.path() + "/SUB/DEEPER/SETUP.KBD"), "abc");
    EXPECT_EQ(fs.openRead("sub"), nullptr);  // a directory is not a file
    EXPECT_EQ(fs.openRead(""), nullptr);

    // Writing under another case replaces the existing file; an exact match wins.
    ASSERT_TRUE(fs.writeFile("SUB\\DEEPER\\SETUP.KBD", "new"));
    EXPECT_EQ(dir.read("Sub/Deeper/Setup.Kbd"), "new");
    // On a case-sensitive disk two entries now differ only in case: Setup.Kbd holds "new" and
    // SETUP.KBD holds "exact".
    dir.write("Sub/Deeper/SETUP.KBD", "exact");
    EXPECT_EQ(readAll(fs, "SUB/DEEPER/SETUP.KBD"), "exact");
}

TEST(FileSystem, NonAsciiNamesResolveThroughTheirCp437Form) {
    TempDir dir;
    dir.write("Été.kbd", "accented");
    dir.write("日本.kbd", "wide");
    PosixFileSystem fs(dir.path());
    // The stored é is 82h in code page 437 and the É asked for is 90h, so matching has to fold
    // case beyond A to Z.
    EXPECT_EQ(readAll(fs, "\x90T\x90.KBD"), "accented");  // ÉTÉ.KBD
    bool listed = false;
    // Each of the two characters has no CP437 byte and is listed as FEh, while ".kbd" keeps its
    // case. The read below shows that a listed name can be used to open the file.
    for (const auto& e : fs.listDirectory(""))
        listed |= e.name == "\xFE\xFE.kbd";
    EXPECT_TRUE(listed);
    EXPECT_EQ(readAll(fs, "\xFE\xFE.KBD"), "wide");
}

TEST(FileSystem, AtomicReplaceKeepsModeAndFollowsLinks) {
    TempDir dir;
    dir.write("target", "old");
    ::chmod(dir.file("target").c_str(), 0640);
    ASSERT_EQ(::symlink("target", dir.file("link").c_str()), 0);
    PosixFileSystem fs(dir.path());
    // Renaming a new file over the name given would turn the link into a plain file and leave
    // "target" old, so the link has to be resolved first.
    ASSERT_TRUE(fs.writeFile("LINK", "fresh"));
    EXPECT_EQ(dir.read("target"), "fresh");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    struct stat st {};
    ::stat(dir.file("target").c_str(), &st);
    // The mask drops the file-type bits. 0640 was set by hand, so a replacement file has to take
    // over the mode of the old one.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs.writeFile("missing-dir/x", "y"));
    std::filesystem::create_directory(dir.file("adir"));
    EXPECT_FALSE(fs.writeFile("ADIR", "y"));
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3);  // target, link, adir: no temporary files left
}

// Sorted because directory iteration has no fixed order. The order is by byte, capitals before
// small letters, so "adir" comes after "PONG.KBD". Hidden names are included, so a leftover
// temporary file would show.
std::vector<std::string> entries(const TempDir& dir, const std::string& folder = "") {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file(folder)))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tells a write in place (same number) from a replacement by another file. Links are followed, and
// a failed stat gives 0 from the cleared struct.
ino_t inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Writes under a file-size limit that the content exceeds: the write fails with EFBIG.
WriteResult writeOverLimit(FileSystem& fs, std::string_view name, std::string_view bytes) {
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Copied so that the hard limit stays as it was: without privileges a lowered hard limit could
    // not be raised again.
    struct rlimit small = old;
    small.rlim_cur = 100;
    // By default SIGXFSZ kills the process; ignored, it lets the write return an error instead. It
    // has to be set before the limit drops.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    WriteResult r = fs.writeFile(name, bytes);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);
    return r;
}

TEST(FileSystem, ReadOnlyTargetsAreRefusedAndReadOnlyFoldersWrittenInPlace) {
    TempDir dir;
    PosixFileSystem fs(dir.path());
    dir.write("LOCKED.KBD", "old");
    ::chmod(dir.file("LOCKED.KBD").c_str(), 0444);
    // The kernel lets root write despite mode 0444, so the refusal has to come from a look at the
    // mode bits.
    EXPECT_FALSE(fs.writeFile("LOCKED.KBD", "new"));  // also for root, as on DOS
    EXPECT_EQ(dir.read("LOCKED.KBD"), "old");

    std::filesystem::create_directory(dir.file("ro"));
    dir.write("ro/A.KBD", "previous bytes");
    const ino_t before = inode(dir.file("ro/A.KBD"));
    ::chmod(dir.file("ro").c_str(), 0555);
    // Mode 0555 stops an ordinary user from creating or renaming entries in the folder, but A.KBD
    // itself stays writable. The unchanged inode below proves that the bytes went into the same
    // file.
    EXPECT_TRUE(fs.writeFile("ro/A.KBD", "fresh"));
    EXPECT_EQ(dir.read("ro/A.KBD"), "fresh");
    EXPECT_EQ(inode(dir.file("ro/A.KBD")), before);
    // 1000 bytes against a limit of 100: the write in place fails after it may have damaged the
    // file. Putting back the 5 bytes of "fresh" fits under the limit.
    EXPECT_EQ(writeOverLimit(fs, "ro/A.KBD", std::string(1000, 'x')).reason, "File too large");
    EXPECT_EQ(dir.read("ro/A.KBD"), "fresh");  // the previous bytes put back
    EXPECT_EQ(entries(dir, "ro"), std::vector<std::string>{"A.KBD"});
    ::chmod(dir.file("ro").c_str(), 0755);

    // A file with a second name keeps it.
    dir.write("ONE.KBD", "shared");
    // Both names share one inode. Replacing ONE.KBD by a rename would leave TWO.KBD with the old
    // bytes, so this file too is written in place.
    ASSERT_EQ(::link(dir.file("ONE.KBD").c_str(), dir.file("TWO.KBD").c_str()), 0);
    EXPECT_TRUE(fs.writeFile("ONE.KBD", "both see this"));
    EXPECT_EQ(dir.read("TWO.KBD"), "both see this");
    EXPECT_EQ(inode(dir.file("ONE.KBD")), inode(dir.file("TWO.KBD")));
}

TEST(FileSystem, DanglingLinksAreWrittenThroughAndTrailingDotsMeanNoExtension) {
    TempDir dir;
    PosixFileSystem fs(dir.path());
    std::filesystem::create_directory(dir.file("store"));
    // The folder exists but REAL.KBD does not, so the write has to create the file at the far end
    // of the link.
    ASSERT_EQ(::symlink("store/REAL.KBD", dir.file("LINK.KBD").c_str()), 0);
    ASSERT_TRUE(fs.writeFile("link.kbd", "through"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.KBD")));
    EXPECT_EQ(dir.read("store/REAL.KBD"), "through");

    dir.write("NOEXT", "plain");
    EXPECT_EQ(readAll(fs, "NOEXT."), "plain");
    EXPECT_EQ(readAll(fs, "noext.."), "plain");
    // With no entry to match, the dot is dropped from the name created as well.
    ASSERT_TRUE(fs.writeFile("NEW.", "made"));
    EXPECT_EQ(dir.read("NEW"), "made");
    dir.write("DOT.", "its own");  // an entry with the dot is still found by its name
    EXPECT_EQ(readAll(fs, "DOT."), "its own");
}

TEST(FileSystem, FailedWritesSayWhyAndLinksThatLoopAreLeftAlone) {
    TempDir dir;
    PosixFileSystem fs(dir.path());
    ASSERT_EQ(::symlink("LOOP.KBD", dir.file("LOOP.KBD").c_str()), 0);
    ASSERT_EQ(::symlink("PONG.KBD", dir.file("PING.KBD").c_str()), 0);
    ASSERT_EQ(::symlink("PING.KBD", dir.file("PONG.KBD").c_str()), 0);
    dir.write("LOCKED.KBD", "old");
    ::chmod(dir.file("LOCKED.KBD").c_str(), 0444);
    std::filesystem::create_directory(dir.file("adir"));
    ::mkfifo(dir.file("PIPE").c_str(), 0644);
    // Most reasons are the system's error texts. A pipe has to be recognised before a plain open
    // for writing, which would block with no reader. /dev/null would accept the bytes and lose
    // them.
    const std::pair<const char*, const char*> cases[] = {
        {"LOOP.KBD", "Too many levels of symbolic links"},
        {"ping.kbd", "Too many levels of symbolic links"},
        {"LOCKED.KBD", "Permission denied"},
        {"missing-dir/x", "No such file or directory"},
        {"ADIR", "Is a directory"},
        {"pipe", "Not a regular file"},
        {"/dev/null", "Not a regular file"},
    };
    for (const auto& [name, reason] : cases) {
        const WriteResult r = fs.writeFile(name, "bytes");
        EXPECT_FALSE(r.written) << name;
        EXPECT_EQ(r.reason, reason) << name;
    }
    for (const char* name : {"LOOP.KBD", "PING.KBD", "PONG.KBD"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
    }
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"LOCKED.KBD", "LOOP.KBD", "PING.KBD", "PIPE",
                                                      "PONG.KBD", "adir"}));
}

// Several files flushed to disk together: each as writeFile writes it alone, failures its own.
TEST(FileSystem, FilesWrittenTogether) {
    TempDir dir;
    PosixFileSystem fs(dir.path());
    dir.write("OLD.KBD", "old");
    dir.write("LOCKED.KBD", "locked");
    ::chmod(dir.file("LOCKED.KBD").c_str(), 0444);
    ::mkfifo(dir.file("PIPE").c_str(), 0644);
    // Results come back in the order of the input, and the refusals in between do not stop the
    // others.
    const std::vector<WriteResult> results = fs.writeFiles({{"NEW.KBD", "new"},
                                                            {"old.kbd", "replaced"},
                                                            {"locked.kbd", "x"},
                                                            {"pipe", "x"},
                                                            {"missing-dir/A.KBD", "x"}});
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(results[0].written);
    EXPECT_TRUE(results[1].written);
    EXPECT_EQ(results[2].reason, "Permission denied");
    EXPECT_EQ(results[3].reason, "Not a regular file");
    EXPECT_EQ(results[4].reason, "No such file or directory");
    EXPECT_EQ(readAll(fs, "NEW.KBD"), "new");
    EXPECT_EQ(readAll(fs, "OLD.KBD"), "replaced");
    EXPECT_EQ(readAll(fs, "LOCKED.KBD"), "locked");
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"LOCKED.KBD", "NEW.KBD", "OLD.KBD", "PIPE"}));
    // More files than one flush takes.
    std::vector<FileToWrite> many;
    for (int i = 0; i < 70; ++i)
        many.push_back({"M" + std::to_string(i) + ".KBD", std::to_string(i)});
    for (const WriteResult& r : fs.writeFiles(many))
        EXPECT_TRUE(r.written);
    // The last of the 70, so the files left over after a full flush are written too.
    EXPECT_EQ(readAll(fs, "M69.KBD"), "69");
}

TEST(FileSystem, AKilledSaveLeavesNoFileBehind) {
    TempDir dir;
    dir.write("KEEP.KBD", "previous");
    // A child process takes the fatal signal, so the test runner survives to look at the
    // directory.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must end in _exit, never by returning: that would run the TempDir destructor and
    // the remaining tests a second time.
    if (pid == 0) {
        // Killed by the file-size limit in the middle of writing.
        struct rlimit none {};
        ::setrlimit(RLIMIT_CORE, &none);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        // 1 << 20 is 1048576 bytes, far over 4096, so the signal comes with only part of the
        // content written.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        PosixFileSystem fs(dir.path());
        // The limit kills the process inside each write: there is no result to look at.
        (void)fs.writeFile("KEEP.KBD", std::string(1 << 20, 'x'));
        (void)fs.writeFile("NEW.KBD", std::string(1 << 20, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WTERMSIG has a meaning only after a death by signal. A child that got through its writes
    // exits with 0 and stops the test here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // A killed process cannot clean up, so unfinished content must not have a name in the folder
    // at any time.
    EXPECT_EQ(entries(dir), std::vector<std::string>{"KEEP.KBD"});
    EXPECT_EQ(dir.read("KEEP.KBD"), "previous");
}

TEST(FileSystem, CurrentDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Work"));
    PosixFileSystem fs(dir.path());
    EXPECT_EQ(fs.currentDirectory(), dir.path());
    EXPECT_TRUE(fs.changeDirectory("WORK"));
    // The folder is reported as spelled on disk, "Work", not as typed.
    EXPECT_EQ(fs.currentDirectory(), dir.path() + "/Work");
    EXPECT_FALSE(fs.changeDirectory("nowhere"));
    // Going up from Work lands in the starting folder, which also shows that the failed change
    // before it moved nothing.
    EXPECT_TRUE(fs.changeDirectory(".."));
    EXPECT_EQ(fs.currentDirectory(), dir.path());
}

}  // namespace
}  // namespace talvo
