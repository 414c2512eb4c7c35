// The core's message boxes and file dialogs on the text-mode framework.
#pragma once

#include <functional>

#include "core/ui_services.h"

namespace talvo {

class TuiUiServices final : public UiServices {
  public:
    Answer messageBox(std::string_view text, MessageKind kind, unsigned buttons) override;
    Answer messageBoxRect(const ScreenRect& bounds, std::string_view text, MessageKind kind,
                          unsigned buttons) override;
    std::optional<std::string> fileDialog(const FileDialogRequest& request) override;

    // Runs the file dialog; set by the part that builds it.
    std::function<std::optional<std::string>(const FileDialogRequest&)> runFileDialog;
};

}  // namespace talvo
