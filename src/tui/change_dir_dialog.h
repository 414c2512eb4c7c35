// The change-directory dialog: the folder's name with its history, a tree of the folders from
// the root down to the current one and its sub-folders, OK, Chdir and Revert. OK changes the
// current directory of the platform's files.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"

namespace talvo::tui {

class DirectoryTree : public ListViewer {
  public:
    DirectoryTree(const Rect& bounds, ScrollBar* scrollBar);
    // The tree for a folder: its ancestors, itself (focused) and its sub-folders.
    void newDirectory(talvo::FileSystem& files, const std::string& directory);
    std::string getText(int item, int maxLen) const override;
    bool isSelected(int item) const override { return item == current_; }
    void focusItem(int item) override;
    void selectItem(int item) override;
    const std::string& path(int item) const { return paths_[static_cast<std::size_t>(item)]; }

  private:
    std::vector<std::string> lines_;
    std::vector<std::string> paths_;
    int current_ = 0;
};

class ChangeDirDialog : public Dialog {
  public:
    ChangeDirDialog(talvo::FileSystem& files, std::uint16_t historyId = 0);
    void handleEvent(Event& event) override;
    bool valid(std::uint16_t command) override;
    InputLine* dirInput() const { return input_; }
    DirectoryTree* tree() const { return tree_; }

  private:
    void show(const std::string& dir);
    talvo::FileSystem& files_;
    InputLine* input_;
    DirectoryTree* tree_;
    std::string original_;
};

// Runs the change-directory dialog modally; the command that ended it.
std::uint16_t changeDirDialog(talvo::FileSystem& files, std::uint16_t historyId = 0);

}  // namespace talvo::tui
