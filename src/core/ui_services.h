// What the core needs from the interactive program: message boxes and file dialogs. The
// application shell implements it; in batch mode there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/commands.h"

namespace talvo {

enum class MessageKind { warning, error, information, confirmation };

// The button that closed a message box (Esc answers cancel). The numbers are the framework's
// commands of the buttons, which every choice of the program has always been answered with.
enum class Answer : std::uint16_t { ok = 10, cancel = 11, yes = 12, no = 13 };

// Message box buttons, combinable.
inline constexpr unsigned kButtonYes = 0x0100;
inline constexpr unsigned kButtonNo = 0x0200;
inline constexpr unsigned kButtonOK = 0x0400;
inline constexpr unsigned kButtonCancel = 0x0800;

struct ScreenRect {
    int ax, ay, bx, by;  // top-left and exclusive bottom-right corner
};

struct FileDialogRequest {
    std::string wildcard;  // starting name or mask
    std::string title;
    std::string inputLabel;
    bool openButton = true;  // Open button, else OK
    std::uint16_t historyId = 0;
    std::uint16_t helpContext = 0;
    std::string defaultExtension;  // given to a chosen name without one, where the mask has none
};

class UiServices {
  public:
    virtual ~UiServices() = default;
    // A message box (byte 13 breaks the line); returns the button chosen.
    virtual Answer messageBox(std::string_view text, MessageKind kind, unsigned buttons) = 0;
    // The same, in a fixed rectangle of the desktop.
    virtual Answer messageBoxRect(const ScreenRect& bounds, std::string_view text, MessageKind kind,
                                  unsigned buttons) = 0;
    // The file dialog; the chosen full name, or nullopt when cancelled.
    virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
};

}  // namespace talvo
