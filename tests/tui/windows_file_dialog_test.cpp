// The file dialogs over Windows' own drives (under Wine here: C: and Z:, which is /).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/strings.h"
#include "platform/system_services.h"
#include "tui/change_dir_dialog.h"
#include "tui/file_dialog.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

TEST(WindowsDrives, TheDrivesAndTheirCurrentDirectories) {
    // The tests start from a known directory, since the checks below compare against the current
    // drive.
    auto files = makeSystemFileSystem("Z:\\tmp");
    const std::vector<std::string> roots = files->driveRoots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
    EXPECT_NE(std::find(roots.begin(), roots.end(), "Z:\\"), roots.end());
    // The drive letter may be in lower case. For the current drive the answer is the current
    // directory itself.
    EXPECT_EQ(files->driveDirectory('z'), files->currentDirectory());
    // Only the start is compared, as the directory on C: depends on the machine.
    EXPECT_EQ(files->driveDirectory('C').substr(0, 3), "C:\\");
    EXPECT_EQ(files->driveDirectory('?'), "");
    // A bare "C:" changes the drive; "Z:\" below names the root, so the exact directory is known
    // again for the path checks.
    ASSERT_TRUE(files->changeDirectory("C:"));
    EXPECT_EQ(files->currentDirectory().substr(0, 2), "C:");
    ASSERT_TRUE(files->changeDirectory("Z:\\"));
    EXPECT_EQ(files->currentDirectory(), "Z:\\");
    // A path with a leading backslash but no drive takes the drive from the current directory.
    EXPECT_EQ(fullPathName("\\X.KBD", files->currentDirectory()), "Z:\\X.KBD");
    // A drive without a backslash means that drive's own current directory, which the callback
    // supplies, although Z: is current here.
    EXPECT_EQ(fullPathName("C:X.KBD", files->currentDirectory(),
                           [&](char d) { return files->driveDirectory(d); })
                  .substr(0, 3),
              "C:\\");
}

struct WindowsFileDialogTest : TuiTest {
    std::unique_ptr<talvo::FileSystem> files = makeSystemFileSystem("Z:\\tmp");
};

TEST_F(WindowsFileDialogTest, TheListOffersTheDrivesAndMovesToAnother) {
    FileDialogRequest request;
    request.wildcard = "*.KBD";
    request.title = "Open a File";
    request.inputLabel = "~N~ame";
    FileDialog d(*files, request);
    std::vector<std::string> listed;
    for (int i = 0; i < d.fileList()->range; ++i)
        listed.push_back(d.fileList()->getText(i, 20));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "C:/"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Z:/"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "../"), listed.end());
    // A directory typed as the name moves the list there and leaves the dialog open, so Esc is
    // still needed to end it. The directory reached is kept even though the result is cmdCancel.
    term.type("Z:/");
    term.key(kbEnter);  // the root of Z:, which has no ".."
    term.key(kbEsc);
    EXPECT_EQ(app.executeDialog(d), cmdCancel);
    EXPECT_EQ(d.directory, "Z:/");
    bool parent = false;
    for (int i = 0; i < d.fileList()->range; ++i)
        parent = parent || d.fileList()->getText(i, 20) == "../";
    EXPECT_FALSE(parent);
}

TEST_F(WindowsFileDialogTest, TheTreeStartsAtTheDrive) {
    ChangeDirDialog d(*files);
    std::vector<std::string> lines;
    for (int i = 0; i < d.tree()->range; ++i)
        lines.push_back(d.tree()->getText(i, 40));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "C:/");  // another drive, before Z:
    const auto z = std::find(lines.begin(), lines.end(), "Z:/");
    ASSERT_NE(z, lines.end());
    // The branch characters join tmp to its drive: the current directory comes directly below Z:/.
    EXPECT_EQ(*(z + 1), "\xC0\xC4\xC2tmp");
}

}  // namespace
}  // namespace talvo::tui::test
