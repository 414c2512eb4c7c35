/*
 * Sends the setup to the keyboard by the method its type calls for; the full-image method is here.
 * The image is built before a link is chosen, so one that overflows is reported without sending a
 * byte. Otherwise the link is selected, the keyboard interface waits for program mode, and the
 * memory goes out address by address, closed by an end frame.
 */
#include "core/messages.h"
#include "link/frames.h"
#include "link/full_image.h"
#include "link/keyboard_link.h"
#include "link/program_keyboard.h"
#include "link/programming_ui.h"
#include "link/progress.h"
#include "platform/clock.h"

namespace talvo {

void programFullKeyboard(Context& ctx, ProgrammingUi* ui) {
    ctx.linkTimedOut = false;
    const FullImage image = buildFullImage(ctx.setup);
    KeyboardLink link(ctx, ui);
    TransferProgress progress(link);
    bool handshakeFailed = false;
    if (!image.overflow) {
        // Without a link nothing has been sent, so there is no error to report here and no
        // typematic rate to restore.
        if (!link.selectLink()) return;
        progress.announce();
        if (link.isSerial()) {
            link.queryRomVersion();
        } else if (link.link() == kKeyboardInterfaceLink && !link.waitForProgramMode()) {
            ctx.linkTimedOut = true;
            handshakeFailed = true;
        }
    }
    const bool marks = link.interactive() && ctx.layoutWindowOpen;
    if (image.overflow || handshakeFailed) {
        // The flag was cleared on entry, so here it tells a failed handshake from an image that
        // overflowed.
        reportError(ctx, ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::macrosExceeded);
    } else {
        progress.begin();
        // The next free address is sent too: with no macro blocks that makes addresses 1 to 204.
        // Without overflow it is at most 2047.
        const int last = image.next;
        bool failed = false;
        for (int a = 1; a <= last && !failed; ++a) {
            progress.show("Programming Keys... ", a, last);
            if (marks && a <= kKeyCount && !ctx.setup.keypadMode) {
                const KeyPosition p = keyPosition(a);
                ui->markKey(p.row, p.column);
            }
            failed = !link.sendMemoryFrame(static_cast<std::uint16_t>(a), image.at(a));
        }
        // The end frame goes out only after every earlier frame succeeded.
        if (!failed) failed = !link.sendMemoryFrame(kEndAddress, kEndData);
        if (failed) {
            reportError(ctx,
                        ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::keyProgramming);
        } else {
            announceCompletion(link);
        }
    }
    // Frames on this link are typematic rate values, so the normal rate is set again, after a
    // failure as well.
    if (link.link() == kKeyboardInterfaceLink) {
        if (ctx.options.batchMode) ctx.clock().delayMs(600);
        link.setTypematic(kRestoreRate, kRestoreDelay);
    }
    if (marks) ui->refreshLayout();
}

void programKeyboard(Context& ctx, ProgrammingUi* ui) {
    switch (keyboardTypeTraits(ctx.setup.options.keyboardType).programming) {
        case Programming::keyFrames:
            programNoMacroKeyboard(ctx, ui);
            break;
        case Programming::reducedImage:
            programReducedKeyboard(ctx, ui);
            break;
        case Programming::fullImage:
            programFullKeyboard(ctx, ui);
            break;
        case Programming::none:
            break;
    }
}

}  // namespace talvo
