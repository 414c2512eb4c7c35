/*
 * Turns error codes into text and reports them by console or message box, with a beep in either
 * case. The run mode decides how a report ends: a batch run leaves by exception, otherwise the
 * caller gets an Answer.
 */
#include "core/messages.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/speaker.h"

namespace talvo {

std::string errorText(ErrorCode code, bool batchMode) {
    switch (code) {
        case ErrorCode::setKey:
            return "Set Key Error !!";
        case ErrorCode::keyProgramming:
            return "Key programming error !!";
        case ErrorCode::communication:
            return batchMode ? "Communication Error !! Cable not connected, wrong keyboard type or "
                               "COM port."
                             : "Communication Error !!\r\rCable not connected,\rwrong keyboard "
                               "type or COM port.";
        case ErrorCode::macrosExceeded:
            return "Macros exceeded available space.";
        case ErrorCode::comPort:
            return "COM port not found or COM error";
        // Covers ownText too, whose text comes from the caller of reportError.
        default:
            return {};
    }
}

void beep(Context& ctx, std::uint16_t frequencyHz, std::uint16_t ms) {
    // The speaker may be null; the delay still runs, so timing is the same without sound.
    if (ctx.platform.speaker) ctx.platform.speaker->toneOn(frequencyHz);
    ctx.clock().delayMs(ms);
    if (ctx.platform.speaker) ctx.platform.speaker->toneOff();
}

Answer reportError(Context& ctx, ErrorCode code, std::string_view text) {
    std::string message =
        code == ErrorCode::ownText ? std::string(text) : errorText(code, ctx.options.batchMode);
    // The communication text already begins with its own error heading.
    if (code != ErrorCode::communication) message = "Error !! " + message;
    // Without a UI outside batch mode, the message also goes to the console, but the function
    // returns cancel instead of throwing.
    if (ctx.options.batchMode || ctx.ui == nullptr) {
        if (!ctx.options.quietMode) {
            Console& con = ctx.console();
            con.newLine();
            con.writeLine(message);
            con.newLine();
        }
        beep(ctx, 300, 300);
        // Thrown last, so the console lines and beep come first even though nothing after this
        // runs.
        if (ctx.options.batchMode) throw ProgramExit{1, message};
        return Answer::cancel;
    }
    beep(ctx, 300, 300);
    return ctx.ui->messageBoxRect(ScreenRect{20, 7, 60, 18}, message, MessageKind::information,
                                  kButtonOK | kButtonCancel);
}

}  // namespace talvo
