/*
 * Runs the whole programming sequence for a keyboard without macros: macro check, port choice, one
 * frame per key, option frames, completion. Each stage starts only if the one before it succeeded,
 * and the first frame that fails ends the sending. The time-out flag in the context, cleared at
 * the start, later decides which error is reported.
 */
#include "core/messages.h"
#include "link/key_matrix.h"
#include "link/keyboard_link.h"
#include "link/no_macro_frames.h"
#include "link/program_keyboard.h"
#include "link/progress.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace talvo {
namespace {

// The macro check: false when the run stops (batch mode, or the user chose Cancel).
bool acceptMacros(Context& ctx) {
    // Asks once for each macro key, not once per layout; after key 84 the search starts at 85,
    // gets 0 and the loop ends.
    for (int n = firstMacroKey(ctx.setup); n != 0; n = firstMacroKey(ctx.setup, n + 1)) {
        beep(ctx, 300, 300);
        if (ctx.options.batchMode) {
            // Quiet mode drops only the text; the batch run is refused either way.
            if (!ctx.options.quietMode) ctx.console().writeLine(" Layout contains MACROS !!");
            return false;
        }
        if (!ctx.ui) return false;
        const auto answer = ctx.ui->messageBox(" Layout contains MACROS !!\r\r Continue anyway ?",
                                               MessageKind::warning, kButtonYes | kButtonCancel);
        if (answer != Answer::yes) return false;
    }
    return true;
}

}  // namespace

void programNoMacroKeyboard(Context& ctx, ProgrammingUi* ui) {
    // A time-out of an earlier run must not colour this run's messages.
    ctx.linkTimedOut = false;
    if (!acceptMacros(ctx)) return;
    KeyboardLink link(ctx, ui);
    if (!link.selectLink()) return;
    TransferProgress progress(link);
    progress.announce();
    progress.begin();

    bool failed = false;
    for (int n = 1; n <= kKeyCount; ++n) {
        progress.show("Programming keys... ", n, kKeyCount);
        KeyEntry& key = ctx.setup.key(n);
        const KeyCode code = noMacroKeyCode(key, ctx.setup.options.language);
        // Stored before the frame is sent, so the setup keeps the new code even if sending fails.
        key.keyCode = code.bytes();
        if (!link.sendKeyFrame(keySlot(n), code.key, code.flags)) {
            reportError(ctx, ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::setKey);
            failed = true;
            break;
        }
    }
    if (!failed) {
        for (const KeyFrame& f : noMacroOptionFrames(ctx.setup)) {
            if (!link.sendKeyFrame(f.a, f.b, f.c)) {
                reportError(
                    ctx, ctx.linkTimedOut ? ErrorCode::communication : ErrorCode::keyProgramming);
                failed = true;
                break;
            }
        }
    }
    // The pause is also made after a failure, while the link still exists.
    ctx.clock().delayMs(200);
    if (!failed) announceCompletion(link);
}

}  // namespace talvo
