/*
 * Lists a folder's files and keeps two other views in step with the focused entry. FileList fills
 * its entries from the file system and broadcasts cmdFileFocused through its owner with a pointer
 * to the entry. FileInputLine turns that entry into text, unless the line itself is selected, and
 * FileInfoPane copies it and shows its size and time. The pointer leads into the list's own
 * vector, so a receiver must not keep it beyond the broadcast. The mask and folder strings belong
 * to the creator and must outlive the views.
 */
#include "tui/file_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "platform/local_time.h"
#include "tui/commands.h"
#include "tui/file_names.h"
#include "tui/group.h"

namespace talvo::tui {
namespace {

// Orders by upper-cased characters, then by length, so "ab" comes before "ABC". Names that differ
// only in case compare as equal, giving false both ways as std::sort requires.
bool lessNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = cp437::upCase(static_cast<unsigned char>(a[i]));
        const auto y = cp437::upCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace

std::string fileTimeText(std::int64_t seconds) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto t = localTime(seconds);
    // A time that cannot be converted gives an empty text.
    if (!t) return {};
    // Hours 0 and 12 both show as 12, told apart by am and pm; 13 becomes 1pm.
    const int hour12 = t->hour % 12 == 0 ? 12 : t->hour % 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %2d, %4d  %2d:%02d%s", kMonths[(t->month - 1) % 12], t->day,
                  t->year, hour12, t->minute, t->hour < 12 ? "am" : "pm");
    return buf;
}

FileList::FileList(const Rect& bounds, ScrollBar* scrollBar)
    : ListViewer(bounds, 2, scrollBar, nullptr) {}

bool FileList::readDirectory(talvo::FileSystem& files, const std::string& directory,
                             const std::string& wildcard) {
    entries_.clear();
    // The answer is only remembered here. Filling goes on for an unreadable folder, so the parent
    // and the drives are still offered as a way out.
    const bool readable = files.isDirectory(directory);
    std::vector<FileEntry> dirs;
    for (const auto& e : files.listDirectory(directory)) {
        FileEntry f{e.name, e.isDirectory, e.size, e.modifiedSeconds};
        if (e.isDirectory) {
            // Folders beginning with a dot are left out, "." and ".." among them; the parent gets
            // its own entry further down. The mask is not applied to folders.
            if (!e.name.empty() && e.name[0] != '.') dirs.push_back(f);
        } else if (matchWildcard(wildcard, e.name)) {
            entries_.push_back(f);
        }
    }
    auto byName = [](const FileEntry& a, const FileEntry& b) { return lessNoCase(a.name, b.name); };
    std::sort(entries_.begin(), entries_.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    entries_.insert(entries_.end(), dirs.begin(), dirs.end());
    if (!isRootPath(directory)) entries_.push_back(FileEntry{"..", true, 0, 0});
    // Where the system has drives, each drive's root ("C:"), to move to another drive.
    for (const std::string& root : files.driveRoots())
        entries_.push_back(FileEntry{root.substr(0, 2), true, 0, 0});
    // Back to the start before the new range is set, so that a position from a longer list is not
    // carried over.
    topItem = 0;
    focused = 0;
    setRange(static_cast<int>(entries_.size()));
    // The address holds until entries_ is next refilled. An empty list has nothing to point to and
    // sends nothing.
    if (!entries_.empty()) message(owner(), evBroadcast, cmdFileFocused, &entries_[0]);
    return readable;
}

// Gives nullptr outside the list, which getText, focusItem and selectItem rely on for an empty
// list.
const FileEntry* FileList::entry(int item) const {
    return item >= 0 && item < static_cast<int>(entries_.size())
               ? &entries_[static_cast<std::size_t>(item)]
               : nullptr;
}

std::string FileList::getText(int item, int) const {
    const FileEntry* e = entry(item);
    if (!e) return {};
    return e->directory ? e->name + "/" : e->name;  // folders with a trailing slash
}

void FileList::focusItem(int item) {
    ListViewer::focusItem(item);
    // Moving the focus starts a new search, so the next typed letter counts as a first letter.
    search_.clear();
    if (const FileEntry* e = entry(item))
        message(owner(), evBroadcast, cmdFileFocused, const_cast<FileEntry*>(e));
}

void FileList::selectItem(int item) {
    if (entry(item))
        message(owner(), evBroadcast, cmdFileDoubleClicked, const_cast<FileEntry*>(entry(item)));
}

void FileList::handleEvent(Event& event) {
    if (event.what == evKeyDown && (state & sfFocused)) {
        const std::uint8_t ch = event.keyDown.charCode();
        // Spaces and keys with a lower or zero character code are left to ListViewer.
        if (ch > ' ') {
            // Typing finds the first entry that begins with what was typed.
            std::string want = search_ + static_cast<char>(ch);
            for (int i = 0; i < range; ++i) {
                const std::string& n = entries_[static_cast<std::size_t>(i)].name;
                // The length test has to come first, as std::equal would otherwise read past the
                // end of a shorter name.
                if (n.size() >= want.size() &&
                    std::equal(want.begin(), want.end(), n.begin(), [](char a, char b) {
                        return cp437::upCase(static_cast<unsigned char>(a)) ==
                               cp437::upCase(static_cast<unsigned char>(b));
                    })) {
                    focusItemNum(i);
                    // Set after the focus has moved, because focusItem clears it. When nothing
                    // matches it keeps its old value: after "re", an unmatched "x" leaves "re" to
                    // go on from.
                    search_ = want;
                    break;
                }
            }
            clearEvent(event);
            return;
        }
    }
    ListViewer::handleEvent(event);
}

FileInputLine::FileInputLine(const Rect& bounds, std::size_t aMaxLen, const std::string* wildcard)
    : InputLine(bounds, aMaxLen), wildcard_(wildcard) {
    eventMask |= evBroadcast;
}

void FileInputLine::handleEvent(Event& event) {
    InputLine::handleEvent(event);
    // While the line is selected the user may be typing in it, so the list must not overwrite the
    // text.
    if (event.what == evBroadcast && event.message.command == cmdFileFocused &&
        !(state & sfSelected)) {
        const auto* e = static_cast<const FileEntry*>(event.message.info);
        data = e->directory ? e->name + "/" + *wildcard_ : e->name;
        if (data.size() > maxLen) data.resize(maxLen);
        curPos = static_cast<int>(data.size());
        firstPos = std::max(0, curPos - size().x + 2);
        drawView();
    }
}

FileInfoPane::FileInfoPane(const Rect& bounds, const std::string* directory,
                           const std::string* wildcard)
    : View(bounds), directory_(directory), wildcard_(wildcard) {
    eventMask |= evBroadcast;
}

void FileInfoPane::draw() {
    const Attr color = mapColor(1);
    DrawBuffer b(size().x);
    b.moveChar(0, ' ', color, size().x);
    std::string path = *directory_;
    if (path.empty() || path.back() != '/') path += "/";
    path += *wildcard_;
    // Keeps the end of a long path, the part that tells folders apart. At a width of 47, a path
    // over 45 characters becomes "..." and its last 42.
    if (static_cast<int>(path.size()) > size().x - 2)
        path = "..." + path.substr(path.size() - static_cast<std::size_t>(size().x - 5));
    b.moveStr(1, path, color);
    writeLine(0, 0, size().x, 1, b);
    DrawBuffer c(size().x);
    c.moveChar(0, ' ', color, size().x);
    if (has_) {
        c.moveStr(1, shown_.name, color, 14);
        if (shown_.directory) {
            c.moveStr(16, "Directory", color);
        } else {
            const std::string sz = std::to_string(shown_.size);
            // Right-aligns the size to end before column 25: five digits start at 20. From nine
            // digits on it starts at 16, clear of the name.
            c.moveStr(std::max(16, 25 - static_cast<int>(sz.size())), sz, color);
        }
        if (shown_.name != "..") c.moveStr(26, fileTimeText(shown_.modifiedSeconds), color);
    }
    writeLine(0, 1, size().x, 1, c);
    for (int y = 2; y < size().y; ++y)
        writeCharAttr(0, y, ' ', color, size().x);
}

void FileInfoPane::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmdFileFocused) {
        // A copy, since the list's entry is gone after the next reading while the pane may be
        // redrawn at any time.
        shown_ = *static_cast<const FileEntry*>(event.message.info);
        has_ = true;
        drawView();
    }
}

}  // namespace talvo::tui
