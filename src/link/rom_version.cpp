// The ROM version query: 'V', answered by A4h plus the version 0 to 9.
#include "core/strings.h"
#include "link/frames.h"
#include "link/keyboard_link.h"
#include "link/programming_ui.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace talvo {

void KeyboardLink::queryRomVersion() {
    discardSerialInput();
    if (!serialSendString(std::string(1, kVersionQuery), kAnswerPauseMs)) return;
    const std::uint8_t r = serialReceiveByte();
    // The subtraction wraps within a byte, so one comparison rejects answers on both sides of the
    // range: A7h gives 3, while the 00h that a timeout returns gives 92. A rejected answer leaves
    // romVersion_ as it was.
    const int version = static_cast<std::uint8_t>(r - 0xA4);
    if (version > 9) return;
    romVersion_ = version;
    const std::string text = "KBD ROM Ver = " + intToStr(version) + ".00";
    if (interactive()) {
        ui_->statusMessage(text);
        ctx_.clock().delayMs(400);
    } else if (ctx_.batchTalks()) {
        ctx_.console().writeLine(text);
    }
}

}  // namespace talvo
