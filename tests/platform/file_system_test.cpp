#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::TempDir;

std::string readAll(FileSystem& fs, std::string_view name) {
    auto f = fs.openRead(name);
    if (!f) return "<none>";
    std::string s(f->size(), '\0');
    if (!f->read(s.data(), s.size())) return "<error>";
    return s;
}

TEST(FileSystem, NamesAreCaseInsensitiveWithBothSeparators) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("Sub/Deeper"));
    dir.write("Sub/Deeper/Setup.Kbd", "abc");
    PosixFileSystem fs(dir.path());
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
    dir.write("Sub/Deeper/SETUP.KBD", "exact");
    EXPECT_EQ(readAll(fs, "SUB/DEEPER/SETUP.KBD"), "exact");
}

TEST(FileSystem, NonAsciiNamesResolveThroughTheirCp437Form) {
    TempDir dir;
    dir.write("Été.kbd", "accented");
    dir.write("日本.kbd", "wide");
    PosixFileSystem fs(dir.path());
    EXPECT_EQ(readAll(fs, "\x90T\x90.KBD"), "accented");  // ÉTÉ.KBD
    bool listed = false;
    for (const auto& e : fs.listDirectory(""))
        listed |= e.name == "\xFE\xFE.kbd";
    EXPECT_TRUE(listed);
    EXPECT_EQ(readAll(fs, "\xFE\xFE.KBD"), "wide");
}

TEST(FileSystem, AtomicReplaceKeepsModeAndFollowsLinks) {
    TempDir dir;
    dir.write("target", "old");
    ::chmod(dir.file("target").c_str(), 0640);
    ::symlink("target", dir.file("link").c_str());
    PosixFileSystem fs(dir.path());
    ASSERT_TRUE(fs.writeFile("LINK", "fresh"));
    EXPECT_EQ(dir.read("target"), "fresh");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    struct stat st {};
    ::stat(dir.file("target").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs.writeFile("missing-dir/x", "y"));
    std::filesystem::create_directory(dir.file("adir"));
    EXPECT_FALSE(fs.writeFile("ADIR", "y"));
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3);  // target, link, adir: no temporary files left
}

TEST(FileSystem, CurrentDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Work"));
    PosixFileSystem fs(dir.path());
    EXPECT_EQ(fs.currentDirectory(), dir.path());
    EXPECT_TRUE(fs.changeDirectory("WORK"));
    EXPECT_EQ(fs.currentDirectory(), dir.path() + "/Work");
    EXPECT_FALSE(fs.changeDirectory("nowhere"));
    EXPECT_TRUE(fs.changeDirectory(".."));
    EXPECT_EQ(fs.currentDirectory(), dir.path());
}

}  // namespace
}  // namespace talvo
