// The port choice and the serial side of the link.
#include "core/command_line.h"
#include "core/messages.h"
#include "link/frames.h"
#include "link/keyboard_link.h"
#include "link/programming_ui.h"
#include "platform/clock.h"
#include "platform/pc_keyboard.h"
#include "platform/scripted_pc_keyboard.h"
#include "platform/serial_ports.h"

namespace talvo {

KeyboardLink::KeyboardLink(Context& ctx, ProgrammingUi* ui)
    : ctx_(ctx), ui_(ui), serial_(ctx.platform.serial), keyboard_(ctx.platform.keyboard) {
    // Without a serial service every port is one the BIOS does not know; without a keyboard
    // service nothing is ever typed.
    if (!serial_) {
        noPorts_ = std::make_unique<ComPorts>(nullptr);
        serial_ = noPorts_.get();
    }
    if (!keyboard_) {
        noKeyboard_ = std::make_unique<IdlePcKeyboard>(ctx.clock());
        keyboard_ = noKeyboard_.get();
    }
}

KeyboardLink::~KeyboardLink() {
    // Only a claimed keyboard is released, so a serial run makes no call here.
    if (keyboardClaimed_) keyboard_->linkInUse(false);
}

std::string KeyboardLink::name() const {
    return linkName(link());
}

// Returns a zero-based dialog entry, one less than the link number. Link 2 gives entry 1; a
// keyboard link that is not offered falls back to a command-line port of 3, entry 2, and with
// neither usable the first entry is taken.
int portDialogPreset(std::uint8_t link, std::uint8_t commandLinePort, bool offerKeyboard) {
    const auto offered = [&](std::uint8_t l) {
        return (l >= 1 && l <= 4) || (l == kKeyboardInterfaceLink && offerKeyboard);
    };
    if (offered(link)) return link - 1;
    if (offered(commandLinePort)) return commandLinePort - 1;
    return 0;
}

bool KeyboardLink::selectLink() {
    RunOptions& o = ctx_.options;
    if (!o.batchMode && !o.portFromCommandLine && ui_) {
        const bool offerKeyboard =
            keyboardTypeTraits(ctx_.setup.options.keyboardType).keyboardInterface;
        const auto chosen = ui_->choosePort(
            portDialogPreset(o.linkPort, o.commandLinePort, offerKeyboard), offerKeyboard);
        // A cancelled dialog ends the selection before o.linkPort changes.
        if (!chosen) return false;
        o.linkPort = static_cast<std::uint8_t>(*chosen + 1);
    }
    if (!isSerial()) {
        const std::string_view unavailable = keyboard_->programmingUnavailable();
        // An empty text means the keyboard can be programmed; any other text is the reason shown
        // to the user.
        if (unavailable.empty()) return true;
        reportError(ctx_, ErrorCode::ownText, unavailable);
        return false;
    }
    serial_->initialise(biosPort(), o.serialParameters);
    const std::uint16_t status = serial_->status(biosPort());
    if ((status >> 8) == kLineStatusNoPort) reportError(ctx_, ErrorCode::comPort);
    // Base address 0 means there is no register to write. Bits 0 and 1 of the modem control
    // register raise DTR and RTS.
    if (serial_->baseAddress(biosPort()) != 0) serial_->writeModemControl(biosPort(), 0x03);
    discardSerialInput();
    return true;
}

std::uint16_t KeyboardLink::serialSendByte(std::uint8_t byte) {
    return serial_->sendByte(biosPort(), byte);
}

bool KeyboardLink::serialSendString(std::string_view bytes, std::uint32_t answerPauseMs) {
    ctx_.linkTimedOut = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint16_t status = serialSendByte(static_cast<std::uint8_t>(bytes[i]));
        const bool timedOut = (status >> 8) & kLineTimeout;
        const bool last = i + 1 == bytes.size();
        // Each byte is followed by 1 ms; the last also gets the answer pause, unless it timed out
        // and no answer is to be awaited.
        ctx_.clock().delayMs(last && !timedOut ? 1 + answerPauseMs : 1);
        if (timedOut) {
            ctx_.linkTimedOut = true;
            return false;
        }
    }
    return true;
}

// A timeout returns 0, the same as a received 00h, so a caller that must tell them apart reads
// ctx_.linkTimedOut before the next serial call clears it.
std::uint8_t KeyboardLink::serialReceiveByte() {
    ctx_.linkTimedOut = false;
    const std::uint16_t r = serial_->receiveByte(biosPort());
    if ((r >> 8) & kLineTimeout) {
        ctx_.linkTimedOut = true;
        return 0;
    }
    return static_cast<std::uint8_t>(r & 0xFF);
}

void KeyboardLink::discardSerialInput() {
    if (serial_->baseAddress(biosPort()) != 0) serial_->readData(biosPort());
}

bool KeyboardLink::receiveAcknowledge() {
    return serialReceiveByte() == kAcknowledge;
}

bool KeyboardLink::sendKeyFrame(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const std::string frame = keyFrameBytes(a, b, c);
    // A byte left over from earlier would otherwise be taken for this frame's acknowledgement.
    // When the result is false, ctx_.linkTimedOut separates a timeout from a wrong answer.
    discardSerialInput();
    if (!serialSendString(frame, kAnswerPauseMs)) return false;
    return receiveAcknowledge();
}

bool KeyboardLink::sendMemoryFrame(std::uint16_t address, std::uint8_t data) {
    // The keyboard interface link and any number above it take the keyboard route, lower ones the
    // serial route.
    if (link() >= kKeyboardInterfaceLink) return sendMemoryFrameKeyboard(address, data);
    return sendMemoryFrameSerial(address, data);
}

bool KeyboardLink::sendMemoryFrameSerial(std::uint16_t address, std::uint8_t data) {
    const std::string frame = serialMemoryFrameBytes(address, data);
    discardSerialInput();
    if (!serialSendString(frame, kAnswerPauseMs)) return false;
    return receiveAcknowledge();
}

}  // namespace talvo
