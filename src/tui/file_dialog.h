// The file dialog: a name line with its history, the files and folders of a folder in two
// columns, Open (or OK) and Cancel, and an information line. Typing a wildcard or a folder and
// confirming changes what is listed; confirming a file name ends the dialog with its full name.
// A chosen name without an extension gets the mask's (as on DOS: "sample" under *.KBD is
// SAMPLE.KBD). Works on the platform's files with DOS semantics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "tui/dialog.h"
#include "tui/file_list.h"

namespace talvo::tui {

inline constexpr std::uint16_t fdOKButton = 0x0001;
inline constexpr std::uint16_t fdOpenButton = 0x0002;

struct FileDialogRequest {
    std::string wildcard;  // a mask or a starting name, possibly with a folder
    std::string title;
    std::string inputLabel;  // "~N~ame"
    bool openButton = true;  // Open, else OK
    std::uint16_t historyId = 0;
    std::uint16_t helpContext = 0;
    // The extension ("KBD") of a chosen name that has none, when the list's mask gives none of
    // its own; and of the list's mask for a starting name without one.
    std::string defaultExtension;
};

class FileDialog : public Dialog {
  public:
    FileDialog(talvo::FileSystem& files, const FileDialogRequest& request);

    std::string directory;  // CP437, '/' separated
    std::string wildcard;
    InputLine* nameLine() const { return name_; }
    FileList* fileList() const { return list_; }
    // The full name chosen, once the dialog ended with it.
    const std::string& result() const { return result_; }

    void handleEvent(Event& event) override;
    bool valid(std::uint16_t command) override;

  private:
    void reread();
    std::string withExtension(const std::string& name) const;
    talvo::FileSystem& files_;
    std::string defaultExtension_;
    InputLine* name_;
    FileList* list_;
    std::string result_;
};

// Runs the file dialog modally on the application's desktop; the full name, or nullopt when
// cancelled.
std::optional<std::string> fileDialog(talvo::FileSystem& files, const FileDialogRequest& request);

}  // namespace talvo::tui
