/*
 * Turns the setup into a word image first, then opens the link and sends that image as one
 * acknowledged frame per word, stopping at the first failure. An image that overflows is reported
 * without a port being chosen or a key frame sent.
 */
#include "core/messages.h"
#include "link/frames.h"
#include "link/keyboard_link.h"
#include "link/program_keyboard.h"
#include "link/programming_ui.h"
#include "link/progress.h"
#include "link/reduced_image.h"

namespace talvo {

void programReducedKeyboard(Context& ctx, ProgrammingUi* ui) {
    ctx.linkTimedOut = false;
    const ReducedImage image = buildReducedImage(ctx.setup);
    KeyboardLink link(ctx, ui);
    TransferProgress progress(link);
    if (!image.overflow) {
        if (!link.selectLink()) return;
        progress.announce();
        // The reduced keyboards answer the version query on the serial services, whatever the
        // link.
        link.queryRomVersion();
    }
    progress.begin();
    const bool marks = link.interactive() && ctx.layoutWindowOpen;
    if (image.overflow) {
        reportError(ctx, ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::macrosExceeded);
    } else {
        // P is sent too, so a layout without macros sends words 1 to 103. An image that fits has P
        // below 255, so n fits the frame's single address byte.
        const int last = image.next;
        bool failed = false;
        for (int n = 1; n <= last && !failed; ++n) {
            progress.show("Programming Keys... ", n, last);
            if (marks && n <= kKeyCount) {
                const KeyPosition p = keyPosition(n);
                ui->markKey(p.row, p.column);
            }
            const std::uint16_t w = image.at(n);
            failed =
                !link.sendKeyFrame(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(w >> 8),
                                   static_cast<std::uint8_t>(w & 0xFF));
        }
        // The end frame goes out only after every word was acknowledged; a transfer that broke off
        // gets none.
        if (!failed) failed = !link.sendKeyFrame(kEndKeyFrame, kEndKeyFrame, kEndKeyFrame);
        if (failed) {
            reportError(ctx,
                        ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::keyProgramming);
        } else {
            announceCompletion(link);
        }
    }
    if (marks) ui->refreshLayout();
}

}  // namespace talvo
