#include "platform/terminal_pc_keyboard.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/console_shift_state.h"
#include "platform/key_codes.h"
#include "platform/locale_code_set.h"
#include "platform/process_signals.h"
#include "platform/terminal_sequences.h"

namespace talvo {
namespace {

// How long the end waits for the terminal's answers to the start-up queries, so that they do
// not reach the shell after the program.
constexpr int kAnswerWaitMs = 200;
constexpr int kReadSliceMs = 1000;

bool linuxConsoleTerm() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "linux") == 0;
}

}  // namespace

TerminalPcKeyboard::TerminalPcKeyboard(int fd, Clock& clock) : fd_(fd), clock_(clock) {}

TerminalPcKeyboard::~TerminalPcKeyboard() {
    stop();
}

bool TerminalPcKeyboard::start() {
    if (started_) return usable_;
    started_ = true;
    if (!owner_.take(fd_, fd_, terminal::TerminalUse::keyboardOnly, TerminalInput::keys))
        return false;
    console_ = makeConsoleShiftState(fd_, clock_);
    decoder_.setLinuxConsole(console_ != nullptr || linuxConsoleTerm());
    decoder_.setCodeSet(localeInputCodeSet());
    owner_.write(terminal::kKeyboardQueries);
    usable_ = true;
    return true;
}

void TerminalPcKeyboard::stop() {
    if (!usable_) return;
    stopping_ = true;
    // Answers still on their way are read here, not by the shell after us.
    const std::uint64_t end = clock_.nowMs() + kAnswerWaitMs;
    while (!answered_ && usable_) {
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) break;
        pump(static_cast<int>(end - now));
    }
    owner_.giveBack();
    usable_ = false;
    stopping_ = false;
}

void TerminalPcKeyboard::takeEvents() {
    InputEvent e;
    while (decoder_.next(e)) {
        switch (e.kind) {
            case InputKind::kittyFlags:
                if (!decoder_.kittyMode()) {
                    decoder_.setKittyMode(true);
                    owner_.pushKittyFlags();
                }
                break;
            case InputKind::deviceAttributes:
                answered_ = true;
                break;
            case InputKind::key: {
                if (e.key.code == 0 || e.key.action == KeyAction::release) break;
                std::uint16_t code = e.key.code;
                // The kitty protocol reports Ctrl-C as a key: it still interrupts.
                if (code == kbCtrlC && decoder_.kittyMode()) ::raise(SIGINT);
                if (console_ && e.key.keypad && e.key.modifiers == 0)
                    code = keypadWordForNumLock(code, state().flags & kShiftNumLock);
                keys_.push_back(code);
                break;
            }
            default:
                break;  // mouse reports: not asked for
        }
    }
}

bool TerminalPcKeyboard::pump(int timeoutMs) {
    if (!start()) {
        if (timeoutMs > 0) clock_.delayMs(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    const std::size_t before = keys_.size();
    int wait = timeoutMs;
    if (const auto d = decoder_.deadline()) {
        const std::uint64_t now = clock_.nowMs();
        wait = std::min<int>(wait, *d > now ? static_cast<int>(*d - now) : 0);
    }
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, wait);
    } while (r < 0 && errno == EINTR);
    bool hungUp = r > 0 && !(p.revents & POLLIN);  // POLLHUP, POLLERR, POLLNVAL
    if (r > 0 && (p.revents & POLLIN)) {
        char buffer[256];
        ssize_t n;
        do {
            n = ::read(fd_, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
        if (n > 0)
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), clock_.nowMs());
        hungUp = n == 0 || (n < 0 && errno != EAGAIN);  // end of file or EIO
    }
    if (hungUp) {
        // The terminal has gone: the run ends as SIGHUP ends it, unless it is over already.
        usable_ = false;
        if (!stopping_) endByHangUp();
        return false;
    }
    decoder_.expire(clock_.nowMs());
    takeEvents();
    return keys_.size() > before;
}

ShiftState TerminalPcKeyboard::state() {
    if (!console_) return {decoder_.shiftFlags(), decoder_.shiftFlags2()};
    ShiftState s = console_->read();
    s.flags = static_cast<std::uint8_t>(s.flags | (decoder_.shiftFlags() & kShiftInsert));
    return s;
}

bool TerminalPcKeyboard::seesModifierAndLockKeys() {
    start();
    return console_ != nullptr || decoder_.kittyMode();
}

bool TerminalPcKeyboard::keyWaiting() {
    if (keys_.empty()) pump(0);
    return !keys_.empty();
}

bool TerminalPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    const ShiftState before = state();
    while (keys_.empty()) {
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) return false;
        std::uint64_t slice = end - now;
        if (console_) slice = std::min<std::uint64_t>(slice, kShiftPollMs);
        pump(static_cast<int>(slice));
        if (keys_.empty() && state() != before) return false;
    }
    return true;
}

std::uint16_t TerminalPcKeyboard::readKey() {
    while (keys_.empty()) {
        if (started_ && !usable_) return 0;
        pump(kReadSliceMs);
    }
    const std::uint16_t w = keys_.front();
    keys_.pop_front();
    return w;
}

}  // namespace talvo
