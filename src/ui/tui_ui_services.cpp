/*
 * Turns the core's message boxes into calls of the text-mode framework, translating the kind and
 * passing button and answer numbers straight through, and hands file dialogs to a function set
 * from outside.
 */
#include "ui/tui_ui_services.h"

#include "tui/commands.h"
#include "tui/message_box.h"

namespace talvo {
namespace {

// The core names the framework's buttons and answers with the framework's numbers.
static_assert(kButtonYes == tui::kButtonYes && kButtonNo == tui::kButtonNo &&
              kButtonOK == tui::kButtonOK && kButtonCancel == tui::kButtonCancel);
// Both box methods wrap the framework's result in an Answer without translating it, so a number
// that differs has to stop the build here.
static_assert(Answer::ok == Answer{tui::cmdOK} && Answer::cancel == Answer{tui::cmdCancel} &&
              Answer::yes == Answer{tui::cmdYes} && Answer::no == Answer{tui::cmdNo});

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
    // Reached by a value outside the four enumerators, which is then shown as information.
    return tui::MessageKind::information;
}

}  // namespace

Answer TuiUiServices::messageBox(std::string_view text, MessageKind kind, unsigned buttons) {
    return Answer{tui::messageBox(text, kindOf(kind), buttons)};
}

Answer TuiUiServices::messageBoxRect(const ScreenRect& bounds, std::string_view text,
                                     MessageKind kind, unsigned buttons) {
    return Answer{tui::messageBoxRect(tui::Rect(bounds.ax, bounds.ay, bounds.bx, bounds.by), text,
                                      kindOf(kind), buttons)};
}

std::optional<std::string> TuiUiServices::fileDialog(const FileDialogRequest& request) {
    // Calling an empty std::function throws, so with no dialog set the caller gets no file name
    // instead.
    if (!runFileDialog) return std::nullopt;
    return runFileDialog(request);
}

}  // namespace talvo
