#include "ui/tui_ui_services.h"

#include "tui/message_box.h"

namespace talvo {
namespace {

tui::MessageKind kindOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::warning:
            return tui::MessageKind::warning;
        case MessageKind::error:
            return tui::MessageKind::error;
        case MessageKind::information:
            return tui::MessageKind::information;
        case MessageKind::confirmation:
            return tui::MessageKind::confirmation;
    }
    return tui::MessageKind::information;
}

}  // namespace

std::uint16_t TuiUiServices::messageBox(std::string_view text, MessageKind kind, unsigned buttons) {
    return tui::messageBox(text, kindOf(kind), buttons);
}

std::uint16_t TuiUiServices::messageBoxRect(const ScreenRect& bounds, std::string_view text,
                                            MessageKind kind, unsigned buttons) {
    return tui::messageBoxRect(tui::Rect(bounds.ax, bounds.ay, bounds.bx, bounds.by), text,
                               kindOf(kind), buttons);
}

std::optional<std::string> TuiUiServices::fileDialog(const FileDialogRequest& request) {
    if (!runFileDialog) return std::nullopt;
    return runFileDialog(request);
}

}  // namespace talvo
