/*
 * Lets the user pick a folder from a tree or by name and makes it the current directory. The tree
 * keeps two parallel lists, the line drawn and the full path of each item. Moving its focus
 * broadcasts cmdDirSelection, which the dialog answers by copying the path into the input line;
 * choosing an item queues cmdChangeDirectory, which rebuilds the tree there. Until then only the
 * display moves: the file system's current directory changes in valid(), when OK is given.
 */
#include "tui/change_dir_dialog.h"

#include <cctype>

#include "tui/application.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/file_names.h"
#include "tui/history.h"
#include "tui/label.h"
#include "tui/message_box.h"

namespace talvo::tui {

DirectoryTree::DirectoryTree(const Rect& bounds, ScrollBar* scrollBar)
    : ListViewer(bounds, 1, nullptr, scrollBar) {}

void DirectoryTree::newDirectory(talvo::FileSystem& files, const std::string& directory) {
    lines_.clear();
    paths_.clear();
    // Where the system has drives, the folder's drive is the root of its tree and the other
    // drives are listed beside it, in order, to move to.
    std::string_view rest = directory;
    std::string drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        // Upper case, so that the comparisons with the drive roots below can match a directory
        // given as "c:/x".
        drive = {static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))), ':'};
        rest.remove_prefix(2);
    }
    std::vector<std::string> drivesAfter;
    for (const std::string& root : files.driveRoots()) {
        const std::string shown = root.substr(0, 2) + "/";
        if (root.compare(0, 2, drive) == 0) continue;
        // With drive "C:", the root "A:/" sorts before it and is listed above the tree, while
        // "D:/" waits in drivesAfter until the sub-folders are in.
        if (!drive.empty() && shown < drive) {
            lines_.push_back(shown);
            paths_.push_back(shown);
        } else {
            drivesAfter.push_back(shown);
        }
    }
    lines_.push_back(drive + "/");
    paths_.push_back(drive + "/");
    std::string path = drive;
    int level = 0;
    for (const auto& p : talvo::pathComponents(rest)) {
        path += "/" + p;
        // Each level is indented by two columns: for "C:/A/B", A gets no indent and B gets two
        // spaces before its branch.
        lines_.push_back(std::string(static_cast<std::size_t>(2 * level), ' ') + "\xC0\xC4\xC2" +
                         p);
        paths_.push_back(path);
        ++level;
    }
    // Taken before the sub-folders are added, so it is the index of the folder itself.
    current_ = static_cast<int>(lines_.size()) - 1;
    std::vector<std::string> subs;
    for (const auto& e : files.listDirectory(paths_.back()))
        if (e.isDirectory && !e.name.empty() && e.name[0] != '.') subs.push_back(e.name);
    const std::string base = level == 0 ? drive : paths_.back();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const bool last = i + 1 == subs.size();
        lines_.push_back(std::string(static_cast<std::size_t>(2 * level), ' ') +
                         (last ? "\xC0\xC4\xC4" : "\xC3\xC4\xC4") + subs[i]);
        paths_.push_back(base + "/" + subs[i]);
    }
    // The folder's own line was drawn with a branch leading down to children; with none, it gets a
    // plain end. The root line has no branch to replace, hence the level test.
    if (subs.empty() && level > 0)
        lines_[static_cast<std::size_t>(current_)].replace(
            static_cast<std::size_t>(2 * (level - 1)), 3, "\xC0\xC4\xC4");
    for (const std::string& other : drivesAfter) {
        lines_.push_back(other);
        paths_.push_back(other);
    }
    topItem = 0;
    setRange(static_cast<int>(lines_.size()));
    focusItemNum(current_);
}

std::string DirectoryTree::getText(int item, int) const {
    return lines_[static_cast<std::size_t>(item)];
}

void DirectoryTree::focusItem(int item) {
    ListViewer::focusItem(item);
    message(owner(), evBroadcast, cmdDirSelection, this);
}

void DirectoryTree::selectItem(int) {
    putEvent(Event::command(cmdChangeDirectory));
}

ChangeDirDialog::ChangeDirDialog(talvo::FileSystem& files, std::uint16_t historyId)
    : Dialog(Rect(16, 2, 64, 20), "Change Directory"), files_(files) {
    options |= ofCentered;
    original_ = files_.currentDirectory();
    // Inserted first because the label and the history are given a pointer to it; the scroll bar
    // precedes the tree for the same reason.
    input_ = insert(std::make_unique<InputLine>(Rect(3, 3, 30, 4), 79));
    insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", input_));
    insert(std::make_unique<History>(Rect(30, 3, 33, 4), input_, historyId));
    auto* sb = insert(std::make_unique<ScrollBar>(Rect(32, 6, 33, 16)));
    tree_ = insert(std::make_unique<DirectoryTree>(Rect(3, 6, 32, 16), sb));
    insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", tree_));
    insert(std::make_unique<Button>(Rect(35, 6, 45, 8), "O~K~", cmdOK, bfDefault));
    insert(std::make_unique<Button>(Rect(35, 9, 45, 11), "~C~hdir", cmdChangeDirectory, bfNormal));
    insert(std::make_unique<Button>(Rect(35, 12, 45, 14), "~R~evert", cmdRevert, bfNormal));
    show(original_);
    input_->select();
}

void ChangeDirDialog::show(const std::string& dir) {
    tree_->newDirectory(files_, dir);
    // Set last, because the tree's focus change can broadcast its own path into the line.
    input_->setText(dir);
}

void ChangeDirDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what == evCommand) {
        if (event.message.command == cmdRevert) {
            show(original_);
            clearEvent(event);
        } else if (event.message.command == cmdChangeDirectory) {
            // The chosen folder of the tree, or the typed name when the line has the focus.
            std::string target = current() == tree_ && tree_->range > 0
                                     ? tree_->path(tree_->focused)
                                     : joinPath(original_, input_->data);
            if (files_.isDirectory(target))
                show(target);
            else
                messageBox("Invalid directory", MessageKind::error, kButtonOK);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmdDirSelection &&
               tree_->range > 0) {
        input_->data = tree_->path(tree_->focused);
        input_->drawView();
    }
}

// Only OK is checked, and the check itself performs the change. Other commands pass at once and
// leave the current directory alone.
bool ChangeDirDialog::valid(std::uint16_t command) {
    if (command != cmdOK) return true;
    // The text is joined to the folder the dialog opened with, not to the one the tree shows.
    const std::string target = joinPath(original_, input_->data);
    if (files_.changeDirectory(target)) return true;
    messageBox("Invalid directory", MessageKind::error, kButtonOK);
    input_->select();
    return false;
}

std::uint16_t changeDirDialog(talvo::FileSystem& files, std::uint16_t historyId) {
    Application* app = Application::current();
    if (!app) return cmdCancel;
    ChangeDirDialog d(files, historyId);
    return app->executeDialog(d);
}

}  // namespace talvo::tui
