/*
 * Shows how a run advances, through status messages in interactive mode or a console count
 * rewritten in place in batch mode. begin must come before the first show in batch mode, since it
 * records the cursor position show returns to.
 */
#include "link/progress.h"

#include "core/messages.h"
#include "core/strings.h"
#include "link/programming_ui.h"
#include "platform/console.h"

namespace talvo {

void TransferProgress::announce() {
    if (link_.interactive())
        link_.ui()->statusMessage("Programming keyboard using " + link_.name() + "...");
}

void TransferProgress::begin() {
    Context& ctx = link_.context();
    // Leaving here keeps begun_ false, which silences show for the rest of a batch run.
    if (!ctx.batchTalks()) return;
    Console& con = ctx.console();
    con.write("Programming key ");
    x_ = con.whereX();
    y_ = con.whereY();
    begun_ = true;
}

void TransferProgress::show(std::string_view label, int n, int total) {
    const std::string count = intToStr(n) + " of " + intToStr(total);
    if (link_.interactive()) {
        link_.ui()->statusMessage(progressPrefix(link_) + std::string(label) + count);
    } else if (begun_) {
        Console& con = link_.context().console();
        // A count that rises toward a fixed total never gets shorter, so nothing of the old text
        // remains.
        con.gotoXY(x_, y_);
        con.write(count + "...");
    }
}

std::string progressPrefix(const KeyboardLink& link) {
    return "(" + link.name() + ") ";
}

void announceCompletion(KeyboardLink& link) {
    Context& ctx = link.context();
    if (ctx.options.batchMode) return;
    beep(ctx, 2000, 50);
    if (ctx.ui) ctx.ui->messageBox("\r POS Setup completed. ", MessageKind::information, kButtonOK);
}

}  // namespace talvo
