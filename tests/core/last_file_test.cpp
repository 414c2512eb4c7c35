/*
 * Checks how the setup file name is chosen at start: a name from the command line wins, then the
 * first line of LASTFILE.DAT, then ORVEK.KBD. The chosen name is written back to that file, so
 * each case checks both the name in the context and the file's new content. Names are CP437 in
 * memory and UTF-8 on disk.
 */
#include "core/last_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/cp437.h"

#include "support/test_platform.h"

namespace talvo {
namespace {

using test::TestContext;

TEST(LastFile, Resolution) {
    struct Case {
        const char* lastFile;  // nullptr: no file
        const char* commandLine;
        const char* used;
    };
    const std::string longLine(10 * 1024 * 1024, 'n');
    const Case cases[] = {
        {nullptr, "", "ORVEK.KBD"},
        {"   \r\n", "", "ORVEK.KBD"},
        {"NAME.KBD  \r\nSECOND.KBD\r\n", "", "NAME.KBD  "},
        {"C:\\DIR\\X.KBD", "", "C:\\DIR\\X.KBD"},
        {"OLD.KBD\r\n", "NEW.KBD", "NEW.KBD"},
        {"\xC3\xA9t\xC3\xA9.KBD\n", "", "\x82t\x82.KBD"},  // UTF-8
        {"\x82t\x82.KBD\r\n", "", "\x82t\x82.KBD"},        // CP437 bytes
        {"\x01\x02\xFF\xFE\r\n", "", "\x01\x02\xFF\xFE"},
        {longLine.c_str(), "", nullptr},
    };
    for (const Case& c : cases) {
        TestContext t;
        if (c.lastFile) t.tp.dir.write("LASTFILE.DAT", c.lastFile);
        t.ctx.setup.setupFileName = c.commandLine;
        resolveSetupFileName(t.ctx);
        // A null name marks the row with the ten-megabyte line, whose name is cut to 255
        // characters.
        const std::string expected = c.used ? c.used : std::string(255, 'n');
        EXPECT_EQ(t.ctx.setup.setupFileName, expected) << c.used;
        // The file is rewritten whatever the source of the name, so a name read as CP437 bytes,
        // such as 82h for é, is stored as UTF-8 from then on.
        EXPECT_EQ(t.tp.dir.read("LASTFILE.DAT"), cp437::toUtf8(expected) + "\r\n");
    }
}

TEST(LastFile, FoundUnderAnyCaseAndUnwritableIgnored) {
    TestContext t;
    t.tp.dir.write("lastfile.dat", "LOWER.KBD\r\n");
    resolveSetupFileName(t.ctx);
    EXPECT_EQ(t.ctx.setup.setupFileName, "LOWER.KBD");
    EXPECT_EQ(t.tp.dir.read("lastfile.dat"), "LOWER.KBD\r\n");  // the same file rewritten
    // Where the file system ignores case, both names reach one file and read alike; only two files
    // with different content fail.
    EXPECT_FALSE(t.tp.dir.exists("LASTFILE.DAT") && t.tp.dir.exists("lastfile.dat") &&
                 t.tp.dir.read("LASTFILE.DAT") != t.tp.dir.read("lastfile.dat"));

    TestContext d;
    std::filesystem::create_directory(d.tp.dir.file("LASTFILE.DAT"));
    resolveSetupFileName(d.ctx);  // a directory in the way: default name, nothing written
    EXPECT_EQ(d.ctx.setup.setupFileName, "ORVEK.KBD");
}

}  // namespace
}  // namespace talvo
