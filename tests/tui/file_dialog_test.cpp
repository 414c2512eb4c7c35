// The file and change-directory dialogs on real files in a temporary folder.
#include "tui/file_dialog.h"

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "tui/change_dir_dialog.h"
#include "tui/file_names.h"
#include "tui/history.h"
#include "tui_fixture.h"

#include <filesystem>

namespace talvo::tui::test {
namespace {

// Runs the dialogs against a PosixFileSystem over a temporary folder, which the constructor fills
// before the file system is created. Each test first queues keys and actions on the virtual
// terminal, and executeDialog or fileDialog then works through them in order. The script therefore
// has to be complete before that call and end with a key that closes the dialog. Checks inside
// term.action see the dialog at that point of the script, while checks outside it see the state
// before or after the run.
struct FileDialogTest : TuiTest {
    talvo::test::TempDir dir;
    std::unique_ptr<PosixFileSystem> files;
    FileDialogTest() {
        // The two .kbd names differ in case so that the mask *.KBD has to match without regard to
        // it; c.txt is the file that mask must leave out.
        dir.write("A.KBD", "a");
        dir.write("b.kbd", "bb");
        dir.write("c.txt", "c");
        std::filesystem::create_directory(dir.path() + "/sub");
        dir.write("sub/x.kbd", "x");
        files = std::make_unique<PosixFileSystem>(dir.path());
    }
    // Follows changeDirectory, so a test that changes the folder has to keep the old value first.
    std::string base() const { return files->currentDirectory(); }
    FileDialogRequest request(std::string wildcard = "*.KBD") {
        FileDialogRequest r;
        r.wildcard = std::move(wildcard);
        r.title = "Open a File";
        r.inputLabel = "~N~ame";
        r.historyId = 5;
        r.helpContext = 1101;
        return r;
    }
    std::vector<std::string> listed(const FileDialog& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.fileList()->range; ++i)
            out.push_back(d.fileList()->getText(i, 20));
        return out;
    }
};

TEST_F(FileDialogTest, ListsMatchingFilesThenFoldersAndShowsTheInformationLine) {
    FileDialog d(*files, request());
    // Files come first, then sub-folders, then the parent. The mask drops c.txt but does not apply
    // to folders.
    EXPECT_EQ(listed(d), (std::vector<std::string>{"A.KBD", "b.kbd", "sub/", "../"}));
    EXPECT_EQ(d.nameLine()->data, "*.KBD");
    EXPECT_EQ(d.helpCtx, 1101);
    term.action([&] {
        app.flushScreen();
        // Centred: 49 x 19 at desktop (15, 2), screen row 3.
        EXPECT_NE(term.text(15, 3, 49).find(" Open a File "), std::string::npos);
        EXPECT_EQ(term.text(17, 5, 6), " Name ");
        EXPECT_EQ(term.text(17, 8, 7), " Files ");
        EXPECT_EQ(term.text(19, 9, 7), "A.KBD  ");
        EXPECT_EQ(term.cells().at(33, 9).ch, 0xB3);  // the column divider
        // Third entry, so two rows below A.KBD at row 9: the list fills downwards before it starts
        // a second column.
        EXPECT_EQ(term.text(19, 11, 6), "sub/  ");   // column by column
        // Only the end is compared, because the path before the mask depends on where the
        // temporary folder lies.
        EXPECT_NE(term.text(17, 19, 45).find("/*.KBD"), std::string::npos);
        EXPECT_NE(term.text(51, 6, 10).find("Open"), std::string::npos);
    });
    term.key(kbEsc);
    EXPECT_EQ(app.executeDialog(d), cmdCancel);
}

TEST_F(FileDialogTest, ChoosingAFileGivesItsFullName) {
    term.key(kbAltF);  // the file list; its first entry goes into the name line
    term.key(kbDown);
    term.key(kbEnter);
    EXPECT_EQ(fileDialog(*files, request()), base() + "/b.kbd");
    // The history keeps the short name, although the dialog's result is the full path.
    EXPECT_EQ(app.histories().list(5).front(), "b.kbd");
    term.type("new.kbd");  // a name that does not exist yet (Save as)
    term.key(kbEnter);
    EXPECT_EQ(fileDialog(*files, request()), base() + "/new.kbd");
    term.key(kbEsc);
    // Cancelling gives no value at all, which a caller can tell apart from a chosen name.
    EXPECT_EQ(fileDialog(*files, request()), std::nullopt);
}

// A typed name without a dot takes the extension of the mask, or the default extension when the
// mask has no definite one. So "c" under *.TXT becomes c.TXT although the default is KBD, while
// "new" under *.* becomes new.KBD, or stays "new" when the default is empty.
TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheMasks) {
    struct Case {
        const char* mask;  // the request's starting name or mask
        const char* defaultExtension;
        const char* typed;
        const char* chosen;  // relative to the folder
    };
    const Case cases[] = {
        {"*.KBD", "KBD", "b", "b.KBD"},  // b.kbd, listed, is what opens
        {"*.TXT", "KBD", "c", "c.TXT"},
        {"*.*", "KBD", "new", "new.KBD"},
        {"*.*", "", "new", "new"},
        {"*.KBD", "KBD", "NOEXT.", "NOEXT."},  // a trailing dot: no extension, as on DOS
        {"*.KBD", "KBD", "x.dat", "x.dat"},
        {"NEW1", "KBD", "y", "y.KBD"},  // a starting name without one lists *.KBD
    };
    for (const Case& c : cases) {
        FileDialogRequest r = request(c.mask);
        r.defaultExtension = c.defaultExtension;
        // More than the longest starting text needs (*.KBD has five characters); the surplus keys
        // find an empty line and do nothing.
        for (int i = 0; i < 12; ++i)
            term.key(kbBack);
        term.type(c.typed);
        term.key(kbEnter);
        EXPECT_EQ(fileDialog(*files, r), base() + "/" + c.chosen) << c.mask << " " << c.typed;
    }
    FileDialogRequest save = request("NEW1");
    save.defaultExtension = "KBD";
    FileDialog d(*files, save);
    // The starting name stays in the name line, but the list needs a mask, so one is built from
    // the default extension.
    EXPECT_EQ(d.wildcard, "*.KBD");
    EXPECT_EQ(d.nameLine()->data, "NEW1");
    EXPECT_EQ(listed(d), (std::vector<std::string>{"A.KBD", "b.kbd", "sub/", "../"}));
}

TEST_F(FileDialogTest, FoldersAndWildcardsChangeTheList) {
    FileDialog d(*files, request());
    // Typing replaces the mask in the name line. As "sub" is a folder, Enter opens it in the list
    // instead of closing the dialog.
    term.type("sub");
    term.key(kbEnter);
    term.action([&] {
        EXPECT_EQ(d.directory, base() + "/sub");
        EXPECT_EQ(listed(d), (std::vector<std::string>{"x.kbd", "../"}));
        EXPECT_EQ(d.nameLine()->data, "*.KBD");
    });
    // Folder and mask in one entry, with a DOS separator: ".." leads from sub back to the base
    // folder, and *.TXT then selects c.txt there.
    term.type("..\\*.TXT");
    term.key(kbEnter);
    term.action([&] {
        EXPECT_EQ(d.directory, base());
        EXPECT_EQ(listed(d), (std::vector<std::string>{"c.txt", "sub/", "../"}));
    });
    term.type("nowhere\\x.kbd");
    term.key(kbEnter);
    term.action([&] {
        app.flushScreen();
        EXPECT_TRUE(talvo::test::screenShows(term, "Invalid drive or directory"));
    });
    term.key(kbEnter);  // closes the error box; the dialog stays
    // The order matters: the error box takes the first key, so a lone Esc would leave nothing to
    // close the dialog.
    term.key(kbEsc);
    EXPECT_EQ(app.executeDialog(d), cmdCancel);
}

TEST_F(FileDialogTest, NamesCodePage437CannotShowAreListedAndOpened) {
    std::filesystem::create_directory(dir.path() + "/\xe6\x97\xa5");  // a folder named 日
    dir.write("caf\xc3\xa9.kbd", "1");                                // café.kbd
    dir.write("\xe6\x97\xa5\xe6\x9c\xac.kbd", "22");                  // 日本.kbd
    FileDialog d(*files, request());
    const auto names = listed(d);
    // é exists in code page 437 as 0x82, so its two UTF-8 bytes become one character.
    EXPECT_NE(std::find(names.begin(), names.end(), "caf\x82.kbd"), names.end());
    // Characters the code page lacks become 0xFE, one for each character and not for each byte:
    // six bytes give two marks.
    EXPECT_NE(std::find(names.begin(), names.end(), "\xFE\xFE.kbd"), names.end());
    term.key(kbAltF);
    term.type("\xFE");  // typing finds the entry
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(d), cmdFileOpen);
    const auto file = files->openRead(d.result());
    ASSERT_NE(file, nullptr);
    // Two bytes identify 日本.kbd, as café.kbd holds one. The shown name cannot be turned back into
    // the real one, so opening the file proves that result() carries the real name.
    EXPECT_EQ(file->size(), 2u);
}

TEST_F(FileDialogTest, ChangeDirectoryDialogShowsTheTreeAndChangesTheFolder) {
    const std::string start = base();
    {
        ChangeDirDialog d(*files);
        term.type("nothere");
        term.key(kbEnter);  // OK: not a folder
        term.key(kbEnter);  // closes the error box
        term.key(kbEsc);
        EXPECT_EQ(app.executeDialog(d), cmdCancel);
        // A refused name followed by Esc must leave the current folder alone.
        EXPECT_EQ(files->currentDirectory(), start);
    }
    ChangeDirDialog d(*files);
    const int n = d.tree()->range;
    // The root, at least one folder below it and sub; stopping here also keeps n - 1 a valid
    // index.
    ASSERT_GE(n, 3);
    EXPECT_EQ(d.tree()->getText(0, 40), "/");
    const std::string last = d.tree()->getText(n - 1, 40);
    // Three line-drawing characters plus "sub" make six. The indentation before them grows with
    // the depth of the temporary folder, so it is not compared.
    EXPECT_EQ(last.substr(last.size() - 6), "\xC0\xC4\xC4sub");
    EXPECT_EQ(d.dirInput()->data, start);
    term.key(kbAltT);      // the tree
    term.key(kbCtrlPgDn);  // its last entry, the sub-folder; the name line follows
    term.action([&] { EXPECT_EQ(d.dirInput()->data, start + "/sub"); });
    term.key(kbEnter);
    EXPECT_EQ(app.executeDialog(d), cmdOK);
    EXPECT_EQ(files->currentDirectory(), start + "/sub");
}

}  // namespace
}  // namespace talvo::tui::test
