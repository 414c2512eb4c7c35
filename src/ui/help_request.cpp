/*
 * Looks up the help file on each request, then opens the topic in the help window.
 */
#include "ui/help_request.h"

#include "tui/help_window.h"
#include "ui/help_file_name.h"

namespace talvo {

void showHelp(Context& ctx, std::uint16_t context) {
    const std::string name = helpFileName(ctx.files(), *ctx.platform.environment);
    // With no ctx.ui, a failure goes unreported.
    if (!tui::showHelp(ctx.files(), name, context) && ctx.ui) {
        ctx.ui->messageBox("Could not open help file.", MessageKind::error, kButtonOK);
    }
}

}  // namespace talvo
