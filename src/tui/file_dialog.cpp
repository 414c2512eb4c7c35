/*
 * Lets the user browse folders and settle on one full file name. The dialog owns the current
 * folder and mask, and its input line and information pane read them through pointers, so a change
 * shows without being passed on. The list reports its focused entry by broadcast, and a double
 * click becomes the same command as the Open button. Confirming goes through valid(), which either
 * moves to another folder or mask and refuses, or stores the result and accepts. The result may be
 * read only after that.
 */
#include "tui/file_dialog.h"

#include "tui/application.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/file_names.h"
#include "tui/history.h"
#include "tui/label.h"
#include "tui/message_box.h"

namespace talvo::tui {
namespace {
// Strips spaces from both ends but no other white space; a string of spaces only becomes empty,
// which valid() then refuses.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}
}  // namespace

FileDialog::FileDialog(talvo::FileSystem& files, const FileDialogRequest& request)
    : Dialog(Rect(15, 1, 64, 20), request.title),
      files_(files),
      defaultExtension_(request.defaultExtension) {
    options |= ofCentered;
    helpCtx = request.helpContext;
    directory = files_.currentDirectory();
    std::string w = request.wildcard.empty() ? std::string("*.*") : request.wildcard;
    if (!directoryPart(w).empty()) directory = joinPath(directory, directoryPart(w));
    wildcard = namePart(w);
    if (wildcard.empty()) wildcard = "*.*";
    // Kept apart because the mask may be replaced below while the input line must still show the
    // starting name. "NOTES.TXT" is shown as it is and lists "*.TXT".
    const std::string shown = wildcard;
    if (!hasWildcard(wildcard)) {
        // A starting name: the list shows the files of its kind.
        const auto dot = wildcard.rfind('.');
        if (dot != std::string::npos) {
            wildcard = "*" + wildcard.substr(dot);
        } else {
            wildcard = defaultExtension_.empty() ? "*.*" : "*." + defaultExtension_;
        }
    }
    name_ = insert(std::make_unique<FileInputLine>(Rect(3, 3, 31, 4), 79, &wildcard));
    name_->data = shown;
    insert(std::make_unique<Label>(Rect(2, 2, 3 + displayLength(request.inputLabel), 3),
                                   request.inputLabel, name_));
    insert(std::make_unique<History>(Rect(31, 3, 34, 4), name_, request.historyId));
    auto* sb = insert(std::make_unique<ScrollBar>(Rect(3, 14, 34, 15)));
    list_ = insert(std::make_unique<FileList>(Rect(3, 6, 34, 14), sb));
    insert(std::make_unique<Label>(Rect(2, 5, 8, 6), "~F~iles", list_));
    insert(std::make_unique<Button>(Rect(35, 3, 46, 5), request.openButton ? "~O~pen" : "O~K~",
                                    cmdFileOpen, bfDefault));
    insert(std::make_unique<Button>(Rect(35, 6, 46, 8), "Cancel", cmdCancel, bfNormal));
    insert(std::make_unique<FileInfoPane>(Rect(1, 16, 48, 18), &directory, &wildcard));
    // The views must all exist by now, since filling the list broadcasts its first entry to the
    // input line and the pane.
    reread();
    // That broadcast may have put the first entry into the line, so the starting text is set after
    // the reading.
    name_->setText(shown);
    name_->select();
}

void FileDialog::reread() {
    // A failure is only reported; the list has been refilled by then and the folder stays as set.
    if (!list_->readDirectory(files_, directory, wildcard))
        messageBox("Invalid drive or directory", MessageKind::error, kButtonOK);
    // The pane sees the new folder and mask only when it draws, and an empty list sends no
    // broadcast that would make it do so.
    for (View* v : children())
        if (auto* p = dynamic_cast<FileInfoPane*>(v)) p->drawView();
}

void FileDialog::handleEvent(Event& event) {
    Dialog::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmdFileOpen && (state & sfModal)) {
        endModal(cmdFileOpen);
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmdFileDoubleClicked) {
        // Queued rather than ended here, so a double click takes the same route as the Open
        // button.
        putEvent(Event::command(cmdFileOpen));
        clearEvent(event);
    }
}

// Returning false does not always mean an error: a mask or a folder is carried out as a move and
// then refused, so that the dialog goes on. The checks run from mask to folder to file name, and
// result_ is set in the last case alone.
bool FileDialog::valid(std::uint16_t command) {
    if (command == cmdValid || command == cmdCancel) return true;
    if (!Dialog::valid(command)) return false;
    std::string name = trimmed(name_->data);
    if (name.empty()) return false;
    if (name == ".." || name == "..\\" || name == "../") name = "..";
    std::string full = joinPath(directory, name);
    // joinPath leaves a bare name of another drive alone: in "C:/A", "D:" stays "D:", while "C:"
    // becomes "C:/A". Without a current directory for the drive, the added slash makes it the root
    // "D:/".
    if (full.size() == 2 && full[1] == ':') {
        // A drive alone: its current directory, else its root.
        full = files_.driveDirectory(full[0]);
        if (full.empty()) full = joinPath(directory, name + "/");
    }
    if (hasWildcard(namePart(full))) {
        const std::string dir = directoryPart(full);
        // Checked before the folder and mask are changed, so a mistyped path leaves the list as it
        // was.
        if (!files_.isDirectory(dir)) {
            messageBox("Invalid drive or directory", MessageKind::error, kButtonOK);
            name_->select();
            return false;
        }
        directory = dir;
        wildcard = namePart(full);
        reread();
        name_->setText(wildcard);
        name_->select();
        return false;
    }
    // A folder keeps the present mask, which goes back into the input line in place of the folder
    // name.
    if (files_.isDirectory(full)) {
        directory = full;
        reread();
        name_->setText(wildcard);
        name_->select();
        return false;
    }
    // Only the folder has to exist. The file itself is not looked for, so the name of a new file
    // is accepted too.
    if (!files_.isDirectory(directoryPart(full))) {
        messageBox("Invalid drive or directory", MessageKind::error, kButtonOK);
        name_->select();
        return false;
    }
    result_ = withExtension(full);
    return true;
}

// The dot is sought in the name part, so one in a folder name does not count as an extension. The
// mask's extension wins if it is free of wildcards: "*.TXT" turns "A" into "A.TXT", while "*.*" or
// "*.T?" falls back to the default extension, if there is one.
std::string FileDialog::withExtension(const std::string& name) const {
    if (namePart(name).find('.') != std::string::npos) return name;  // "NOEXT." has none
    const auto dot = wildcard.rfind('.');
    const std::string maskExtension = dot == std::string::npos ? "" : wildcard.substr(dot + 1);
    if (!maskExtension.empty() && !hasWildcard(maskExtension)) return name + "." + maskExtension;
    return defaultExtension_.empty() ? name : name + "." + defaultExtension_;
}

std::optional<std::string> fileDialog(talvo::FileSystem& files, const FileDialogRequest& request) {
    Application* app = Application::current();
    // Without a running application the caller gets the same answer as for a cancelled dialog.
    if (!app) return std::nullopt;
    FileDialog d(files, request);
    if (app->executeDialog(d) == cmdCancel) return std::nullopt;
    return d.result();
}

}  // namespace talvo::tui
