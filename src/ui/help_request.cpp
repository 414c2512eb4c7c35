#include "ui/help_request.h"

#include "platform/tui/help_file.h"
#include "platform/tui/help_window.h"
#include "ui/help_file_name.h"

namespace talvo {

void showHelp(Context& ctx, tui::Application& app, std::uint16_t context) {
    const std::string name = HelpFileName(ctx.files(), *ctx.platform.environment);
    const auto file = tui::HelpFile::load(ctx.files(), name);
    if (!file) {
        if (ctx.ui) ctx.ui->messageBox("Could not open help file.", MessageKind::Error, kButtonOK);
        return;
    }
    tui::HelpWindow window(*file, context);
    app.executeDialog(window);
}

}  // namespace talvo
