// The views of the file dialog: the two-column list of files and directories of a folder,
// the input line that follows the focused entry, and the information line under them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"

namespace talvo::tui {

struct FileEntry {
    std::string name;  // CP437, as listed; ".." for the parent folder
    bool directory = false;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
};

class FileList : public ListViewer {
  public:
    FileList(const Rect& bounds, ScrollBar* scrollBar);

    // Files matching the wildcard, then the folders, then the parent; false when the folder
    // cannot be read.
    [[nodiscard]] bool readDirectory(talvo::FileSystem& files, const std::string& directory,
                                     const std::string& wildcard);
    const FileEntry* entry(int item) const;
    std::string getText(int item, int maxLen) const override;
    void focusItem(int item) override;
    void selectItem(int item) override;
    void handleEvent(Event& event) override;

  private:
    std::vector<FileEntry> entries_;
    std::string search_;
};

class FileInputLine : public InputLine {
  public:
    FileInputLine(const Rect& bounds, std::size_t aMaxLen, const std::string* wildcard);
    void handleEvent(Event& event) override;

  private:
    const std::string* wildcard_;
};

class FileInfoPane : public View {
  public:
    FileInfoPane(const Rect& bounds, const std::string* directory, const std::string* wildcard);
    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::infoPane(); }

  private:
    const std::string* directory_;
    const std::string* wildcard_;
    FileEntry shown_;
    bool has_ = false;
};

// "Dec 22, 2026  1:13pm" for a time in seconds since 1970 (local wall clock).
std::string fileTimeText(std::int64_t seconds);

}  // namespace talvo::tui
