/*
 * Checks the text of the status title and the search for the help file. The title takes a path and
 * a keyboard type, while the search depends on the current directory and the program's path.
 */
#include "ui/status_title.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/test_platform.h"
#include "ui/help_file_name.h"

namespace talvo {
namespace {

TEST(StatusTitle, NameAndTypePadded) {
    // The name is padded to 12 characters and the type to 15, so SHOP.KBD gains four spaces.
    EXPECT_EQ(statusTitleText("C:\\DIR\\SHOP.KBD", KeyboardType::preh),
              "TALVO V3.41 \xB3 ~SHOP.KBD    ~ \xB3 ~ORVEK-E/Preh   ~ \xB3");
    // A name of 17 characters is kept whole.
    EXPECT_EQ(statusTitleText("/home/u/averylongname.kbd", keyboardTypeOf(9)),
              "TALVO V3.41 \xB3 ~averylongname.kbd~ \xB3 ~Unknown type   ~ \xB3");
}

TEST(HelpFileName, CurrentDirectoryThenBesideTheProgram) {
    test::TestPlatform tp;
    std::filesystem::create_directories(tp.dir.file("bin"));
    std::filesystem::create_directories(tp.dir.file("share/talvo"));
    std::filesystem::create_directories(tp.dir.file("work"));
    tp.environment.setProgramPath(tp.dir.file("bin/talvo"));
    ASSERT_TRUE(tp.files.changeDirectory("work"));
    EXPECT_EQ(helpFileName(tp.files, tp.environment), "");
    // Files appear from the last place searched to the first, so each new one must win over those
    // already there.
    tp.dir.write("share/talvo/TALVH.HLP", "x");
    EXPECT_EQ(helpFileName(tp.files, tp.environment), tp.dir.file("bin/../share/talvo/TALVH.HLP"));
    // Found under its lower-case name, though the result keeps the upper-case spelling.
    tp.dir.write("bin/talvh.hlp", "x");
    EXPECT_EQ(helpFileName(tp.files, tp.environment), tp.dir.file("bin/TALVH.HLP"));
    tp.dir.write("work/TALVH.HLP", "x");
    EXPECT_EQ(helpFileName(tp.files, tp.environment), "TALVH.HLP");
}

}  // namespace
}  // namespace talvo
