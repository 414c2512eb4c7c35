/*
 * Keys are pulled on demand: when `keys_` is empty, the public calls run `pump`, which waits on
 * the terminal, feeds its bytes to the decoder and has `takeEvents` queue the finished keystroke
 * words. The terminal is taken on first use through `start`. `usable_` holds from a successful
 * take until `stop` or a hang-up.
 */
#include "platform/terminal_pc_keyboard.h"

#include <algorithm>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/locale_code_set.h"
#include "platform/process_signals.h"
#include "platform/terminal_sequences.h"

namespace talvo {
namespace {

// How long the end waits for the terminal's answers to the start-up queries, so that they do
// not reach the shell after the program.
constexpr std::uint32_t kAnswerWaitMs = 200;
constexpr std::uint32_t kReadSliceMs = 1000;

}  // namespace

TerminalPcKeyboard::TerminalPcKeyboard(std::unique_ptr<TerminalDevice> terminal, Clock& clock,
                                       const Environment& environment)
    : terminal_(std::move(terminal)),
      clock_(clock),
      linuxTerm_(environment.get("TERM").value_or("") == "linux") {}

TerminalPcKeyboard::~TerminalPcKeyboard() {
    stop();
}

bool TerminalPcKeyboard::start() {
    if (started_) return usable_;
    // Set before the attempt, so a terminal that could not be taken is not tried again.
    started_ = true;
    if (!terminal_->take(terminal::TerminalUse::keyboardOnly, TerminalInput::keys)) return false;
    console_ = terminal_->shiftState(clock_);
    decoder_.setLinuxConsole(console_ != nullptr || linuxTerm_);
    decoder_.setCodeSet(localeInputCodeSet());
    // A terminal that has hung up already ends the run at the first read.
    (void)terminal_->write(terminal::kKeyboardQueries);
    usable_ = true;
    return true;
}

void TerminalPcKeyboard::stop() {
    if (!usable_) return;
    stopping_ = true;
    // Answers still on their way are read here, not by the shell after us.
    const std::uint64_t end = clock_.nowMs() + kAnswerWaitMs;
    // Ends at the device attributes, a hang-up or the deadline. Each pass waits only for what is
    // left: 50 ms in, at most 150 of the 200.
    while (!answered_ && usable_) {
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) break;
        pump(static_cast<std::uint32_t>(end - now));
    }
    terminal_->giveBack();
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
                    terminal_->pushKittyFlags();
                }
                break;
            case InputKind::deviceAttributes:
                answered_ = true;
                break;
            case InputKind::key: {
                // Only presses and repeats that have a keystroke word are queued.
                if (e.key.code == 0 || e.key.action == KeyAction::release) break;
                std::uint16_t code = e.key.code;
                // The kitty protocol reports Ctrl-C as a key: it still interrupts.
                if (code == kbCtrlC && decoder_.kittyMode()) terminal_->interrupt();
                // Num Lock can be read only from the console, so elsewhere the decoder's word
                // stands.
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

bool TerminalPcKeyboard::pump(std::uint32_t timeoutMs) {
    if (!start()) {
        if (timeoutMs > 0) clock_.delayMs(timeoutMs);
        return false;
    }
    const std::size_t before = keys_.size();
    std::uint32_t wait = timeoutMs;
    // The decoder may be holding bytes until a deadline. With 1000 ms asked and the deadline 30 ms
    // away, the wait is 30; a deadline already past makes it 0.
    if (const auto d = decoder_.deadline()) {
        const std::uint64_t now = clock_.nowMs();
        wait = std::min<std::uint32_t>(wait, *d > now ? static_cast<std::uint32_t>(*d - now) : 0);
    }
    const TerminalWait woke = terminal_->wait(wait);
    // An empty string means nothing was read; nullopt, which only `read` can give, means the
    // terminal has gone.
    std::optional<std::string> bytes = std::string();
    if (woke == TerminalWait::input) bytes = terminal_->read();
    if (woke == TerminalWait::hungUp || !bytes) {
        // The terminal has gone: the run ends as SIGHUP ends it, unless it is over already.
        usable_ = false;
        if (!stopping_) endByHangUp();
        return false;
    }
    if (!bytes->empty()) decoder_.feed(*bytes, clock_.nowMs());
    // Needed without new bytes too, since the wait may have ended at the decoder's deadline.
    decoder_.expire(clock_.nowMs());
    takeEvents();
    return keys_.size() > before;
}

ShiftState TerminalPcKeyboard::state() {
    if (!console_) return {decoder_.shiftFlags(), decoder_.shiftFlags2()};
    ShiftState s = console_->read();
    // Of the decoder's flags only Insert is added to what the console reports.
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
        // A shift key alone sends no bytes on the console, so its state is polled between short
        // waits.
        if (console_) slice = std::min<std::uint64_t>(slice, kShiftPollMs);
        pump(static_cast<std::uint32_t>(slice));
        // A changed shift state also ends the wait, so false does not prove that the time has
        // passed.
        if (keys_.empty() && state() != before) return false;
    }
    return true;
}

std::uint16_t TerminalPcKeyboard::readKey() {
    while (keys_.empty()) {
        // `usable_` is also false before the first `pump`, hence the test of `started_`. 0 tells
        // the caller that no key can come.
        if (started_ && !usable_) return 0;
        pump(kReadSliceMs);
    }
    const std::uint16_t w = keys_.front();
    keys_.pop_front();
    return w;
}

}  // namespace talvo
