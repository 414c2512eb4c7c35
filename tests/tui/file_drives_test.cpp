// The file dialogs where the system has drives: the drives' roots are offered beside the folders
// and lead to the other drive (over a small file system of folders alone, as on Windows).
#include <algorithm>
#include <set>

#include "platform/file_system.h"
#include "tui/change_dir_dialog.h"
#include "tui/file_dialog.h"
#include "tui/file_names.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

// Folders on the drives C: and D:, named with '/' or '\' in any case.
class DriveFolders final : public talvo::FileSystem {
  public:
    std::unique_ptr<InputFile> openRead(std::string_view) override { return nullptr; }
    WriteResult writeFile(std::string_view, std::string_view) override { return {}; }
    std::string currentDirectory() const override { return cwd_; }
    bool changeDirectory(std::string_view name) override {
        if (!isDirectory(name)) return false;
        cwd_ = key(name);
        return true;
    }
    std::vector<DirectoryEntry> listDirectory(std::string_view directory) override {
        std::string dir = key(directory);
        if (dir.back() != '/') dir += '/';
        std::vector<DirectoryEntry> out;
        for (const std::string& f : folders_)
            if (f.size() > dir.size() && f.compare(0, dir.size(), dir) == 0 &&
                f.find('/', dir.size()) == std::string::npos)
                out.push_back({f.substr(dir.size()), true, 0, 0});
        return out;
    }
    bool isDirectory(std::string_view name) override { return folders_.count(key(name)) > 0; }
    std::string hostPath(std::string_view name) const override { return std::string(name); }
    std::vector<std::string> driveRoots() const override { return {"C:\\", "D:\\"}; }

  private:
    // "c:\\work\\" as "C:/WORK", a root as "C:/".
    static std::string key(std::string_view name) {
        std::string k;
        for (char c : name)
            k += c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        while (k.size() > 3 && k.back() == '/')
            k.pop_back();
        if (k.size() == 2 && k[1] == ':') k += '/';
        return k;
    }

    std::set<std::string> folders_{"C:/", "C:/WORK", "C:/WORK/SUB", "D:/", "D:/DATA"};
    std::string cwd_ = "C:/WORK";
};

struct FileDrivesTest : TuiTest {
    DriveFolders files;
};

TEST_F(FileDrivesTest, TheFileListOffersTheDrivesAndLeadsToAnother) {
    FileDialogRequest request;
    request.wildcard = "*.KBD";
    request.title = "Open a File";
    request.inputLabel = "~N~ame";
    FileDialog d(files, request);
    const auto listed = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < d.fileList()->range; ++i)
            out.push_back(d.fileList()->getText(i, 20));
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"SUB/", "../", "C:/", "D:/"}));
    term.type("d:");  // a drive alone: its current directory, here its root
    term.key(kbEnter);
    term.key(kbEsc);
    EXPECT_EQ(app.executeDialog(d), cmdCancel);
    EXPECT_EQ(d.directory, "d:/");
    // A root has no "..".
    EXPECT_EQ(listed(), (std::vector<std::string>{"DATA/", "C:/", "D:/"}));
}

TEST_F(FileDrivesTest, TheTreeHasTheFoldersDriveAtItsRootAndTheOthersBeside) {
    ChangeDirDialog d(files);
    std::vector<std::string> lines;
    for (int i = 0; i < d.tree()->range; ++i)
        lines.push_back(d.tree()->getText(i, 40));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"C:/", "\xC0\xC4\xC2WORK", "  \xC0\xC4\xC4SUB", "D:/"}));
    term.key(kbAltT);      // the tree
    term.key(kbCtrlPgDn);  // its last entry, the other drive; the name line follows
    term.action([&] { EXPECT_EQ(d.dirInput()->data, "D:/"); });
    term.key(kbEnter);  // Chdir: the other drive's tree
    term.action([&] {
        EXPECT_EQ(d.tree()->getText(0, 40), "C:/");
        EXPECT_EQ(d.tree()->getText(1, 40), "D:/");
        EXPECT_EQ(d.tree()->getText(2, 40),
                  "\xC0\xC4\xC4"
                  "DATA");
    });
    term.key(kbAltK);  // OK
    EXPECT_EQ(app.executeDialog(d), cmdOK);
    EXPECT_EQ(files.currentDirectory(), "D:/");
}

}  // namespace
}  // namespace talvo::tui::test
