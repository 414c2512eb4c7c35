// The keyboard-interface side of the link: typematic commands out, typed keys in.
#include <array>

#include "link/frames.h"
#include "link/keyboard_link.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/pc_keyboard.h"

namespace talvo {

void KeyboardLink::claimKeyboard() {
    if (keyboardClaimed_) return;
    keyboardClaimed_ = true;
    keyboard_->linkInUse(true);
}

void KeyboardLink::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    claimKeyboard();
    keyboard_->setTypematic(static_cast<std::uint8_t>(rate & 0x1F), delay);
}

bool KeyboardLink::pcKeyWaiting() {
    return keyboard_->keyWaiting();
}

std::uint16_t KeyboardLink::pcReadKey() {
    while (!keyboard_->waitForKey(kWaitSliceMs)) {
    }
    std::uint16_t word = keyboard_->readKey();
    // The enhanced read gives the grey keys character E0h; they read as the keypad keys.
    if (keyboard_->enhanced() && (word & 0xFF) == 0xE0) word &= 0xFF00;
    return word;
}

void KeyboardLink::flushPcKeyboard(bool fast) {
    do {
        if (pcKeyWaiting()) pcReadKey();
        ctx_.clock().delayMs(fast ? 10 : 50);
    } while (pcKeyWaiting());
}

bool KeyboardLink::sendMemoryFrameKeyboard(std::uint16_t address, std::uint8_t data) {
    flushPcKeyboard(address > 7);
    const std::array<std::uint8_t, 5> values = keyboardFrameValues(address, data);
    const std::string expected = expectedEcho(values);
    for (std::size_t i = 0; i < values.size(); ++i) {
        setTypematic(values[i], 0);
        ctx_.clock().delayMs(i + 1 < values.size() ? 1 : 5);
    }
    // The echo: the first keystroke within 500 ms, each further one within 200 ms of the last.
    std::string received;
    std::uint32_t wait = 500;
    while (received.size() < 6 && keyboard_->waitForKey(wait)) {
        received += static_cast<char>(pcReadKey() & 0xFF);
        wait = 200;
    }
    const std::string firstFive = received.substr(0, 5);
    if (firstFive != expected) {
        logEchoMismatch(expected, received);
        return false;
    }
    return received.size() == 6 && received[5] == kEchoEnd;
}

void KeyboardLink::logEchoMismatch(std::string_view expected, std::string_view received) {
    if (!ctx_.options.debugLog) return;
    const std::string line =
        "Should be :" + std::string(expected) + " was " + std::string(received);
    // The log is recreated at every mismatch; I/O errors are of no concern to the run.
    (void)ctx_.files().writeFile(kDebugLogName, cp437::toUtf8(line) + "\r\n");
}

}  // namespace talvo
