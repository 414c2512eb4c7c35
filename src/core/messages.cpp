#include "core/messages.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/speaker.h"

namespace talvo {

std::string errorText(std::uint8_t code, bool batchMode) {
    switch (code) {
        case kErrorSetKey:
            return "Set Key Error !!";
        case kErrorKeyProgramming:
            return "Key programming error !!";
        case kErrorCommunication:
            return batchMode ? "Communication Error !! Cable not connected, wrong keyboard type or "
                               "COM port."
                             : "Communication Error !!\r\rCable not connected,\rwrong keyboard "
                               "type or COM port.";
        case kErrorMacrosExceeded:
            return "Macros exceeded available space.";
        case kErrorComPort:
            return "COM port not found or COM error";
        default:
            return {};
    }
}

void beep(Context& ctx, std::uint16_t frequencyHz, std::uint16_t ms) {
    if (ctx.platform.speaker) ctx.platform.speaker->toneOn(frequencyHz);
    ctx.clock().delayMs(ms);
    if (ctx.platform.speaker) ctx.platform.speaker->toneOff();
}

std::uint16_t reportError(Context& ctx, std::uint8_t code, std::string_view text) {
    std::string message =
        code == kErrorOwnText ? std::string(text) : errorText(code, ctx.options.batchMode);
    if (code != kErrorCommunication) message = "Error !! " + message;
    if (ctx.options.batchMode || ctx.ui == nullptr) {
        if (!ctx.options.quietMode) {
            Console& con = ctx.console();
            con.newLine();
            con.writeLine(message);
            con.newLine();
        }
        beep(ctx, 300, 300);
        if (ctx.options.batchMode) throw ProgramExit{1};
        return cmdCancel;
    }
    beep(ctx, 300, 300);
    return ctx.ui->messageBoxRect(ScreenRect{20, 7, 60, 18}, message, MessageKind::information,
                                  kButtonOK | kButtonCancel);
}

}  // namespace talvo
