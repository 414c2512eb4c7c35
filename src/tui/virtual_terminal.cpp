/*
 * Plays queued steps to the program as its input and keeps what the program draws. The scripting
 * calls append to script_, and waitForInput later takes steps from the front, feeding events_ or
 * the decoder or running an action. With the queue empty, starve lets time pass, ends the wait or
 * gives up.
 */
#include "tui/virtual_terminal.h"

#include <algorithm>
#include <stdexcept>

#include "platform/key_codes.h"

namespace talvo::tui {

VirtualTerminal::VirtualTerminal(VirtualClock& clock, int width, int height)
    : clock_(clock), size_{width, height}, cells_(width, height) {
    encoder_.setFeatures({true, true, ColourDepth::xterm256});
}

void VirtualTerminal::present(const CellBuffer& cells, const CursorState& cursor) {
    lastBytes_ = encoder_.encode(cells, cursor).size();
    bytesSent_ += lastBytes_;
    ++presents_;
    // The copy brings the frame's own size, so after resize the text readers keep the old size
    // until the next present.
    cells_ = cells;
    cursor_ = cursor;
    if (onPresent) onPresent(cells_);
}

Terminal::Woken VirtualTerminal::waitForInput(std::uint32_t waitMs) {
    if (waitMs != 0)
        ++sleeps_;
    else
        beforeWait();  // a look takes a step too, after the screen shows what was drawn
    const std::size_t before = events_.size();
    while (!script_.empty()) {
        Step step = std::move(script_.front());
        script_.pop_front();
        starved_ = 0;
        if (auto* e = std::get_if<InputEvent>(&step)) {
            events_.push_back(*e);
            return Woken::lookAgain;
        }
        if (auto* pause = std::get_if<Pause>(&step)) {
            const std::uint64_t now = clock_.nowMs();
            // The end is fixed once, when the pause is first reached. A pause of 100 reached at
            // 1000 ends at 1100; a wait of 30 sleeps to 1030 and puts the step back in front with
            // 70 left.
            if (!pause->until) pause->until = now + pause->ms;
            if (now < *pause->until) {
                const std::uint64_t wait = std::min<std::uint64_t>(waitMs, *pause->until - now);
                clock_.delayMs(static_cast<std::uint32_t>(wait));
                if (clock_.nowMs() < *pause->until) {
                    script_.push_front(std::move(step));
                    return Woken::lookAgain;
                }
            }
            continue;
        }
        if (auto* raw = std::get_if<std::string>(&step)) {
            // A change of shift flags ends the wait even if no event was queued; bytes that bring
            // neither let the loop go on to the next step.
            const std::uint8_t f1 = decoder_.shiftFlags(), f2 = decoder_.shiftFlags2();
            decoder_.feed(*raw, clock_.nowMs());
            // The rest of a sequence would have come by now: a lone Esc is one.
            if (!decoder_.pending() && decoder_.deadline()) clock_.advanceTo(*decoder_.deadline());
            decoder_.expire(clock_.nowMs());
            takeDecoded();
            if (events_.size() > before || decoder_.shiftFlags() != f1 ||
                decoder_.shiftFlags2() != f2)
                return Woken::lookAgain;
            continue;
        }
        // An action ends the wait, so the program sees at once what it did.
        std::get<std::function<void()>>(step)();
        // The wait ends here anyway, so a resize made by the action must not stay flagged for
        // takeNews to report again.
        resized_ = false;
        return Woken::endWait;
    }
    return starve(waitMs);
}

// Waits with a time-out pass their time, and the 10001st without a script step between gives up.
// An endless wait with nothing scheduled gives up at once.
Terminal::Woken VirtualTerminal::starve(std::uint32_t waitMs) {
    std::uint64_t next = 0;
    if (waitMs == kWaitForever && clock_.nextEventTime(next)) {
        // Asleep until the next scheduled event, which may bring input.
        clock_.advanceTo(std::max(next, clock_.nowMs()));
        return Woken::endWait;
    }
    if (waitMs != kWaitForever) clock_.delayMs(waitMs);
    if (waitMs == kWaitForever || ++starved_ > 10000) {
        starved_ = 0;
        if (onStarved)
            onStarved();
        else
            throw std::runtime_error("scripted input ran out while the program waits for input");
        return Woken::endWait;
    }
    return Woken::lookAgain;
}

void VirtualTerminal::event(const InputEvent& e) {
    InputEvent copy = e;
    // Flags are filled in when the key is queued, not when it is played, so setShiftFlags has to
    // come first. With none set in the decoder, Ctrl and Alt give 0x04 | 0x08 = 0x0C; nonzero
    // flags from the caller stay.
    if (copy.kind == InputKind::key && copy.shiftFlags == 0) {
        copy.shiftFlags = decoder_.shiftFlags();
        if (copy.key.modifiers & kModShift) copy.shiftFlags |= 0x02;
        if (copy.key.modifiers & kModCtrl) copy.shiftFlags |= 0x04;
        if (copy.key.modifiers & kModAlt) copy.shiftFlags |= 0x08;
    }
    script_.emplace_back(copy);
}

void VirtualTerminal::key(std::uint16_t code, std::uint8_t mods) {
    InputEvent e;
    e.kind = InputKind::key;
    e.key.code = code;
    e.key.modifiers = mods;
    event(e);
}

void VirtualTerminal::keys(std::initializer_list<std::uint16_t> codes) {
    for (auto c : codes)
        key(c);
}

void VirtualTerminal::type(std::string_view text) {
    for (char c : text)
        key(charKeyCode(static_cast<unsigned char>(c), 0));
}

void VirtualTerminal::bytes(std::string_view raw) {
    script_.emplace_back(std::string(raw));
}

void VirtualTerminal::mouse(MouseAction action, int x, int y, std::uint8_t buttons) {
    InputEvent e;
    e.kind = InputKind::mouse;
    e.mouse.action = action;
    e.mouse.x = x;
    e.mouse.y = y;
    e.mouse.buttons = action == MouseAction::release ? 0 : buttons;
    event(e);
}

void VirtualTerminal::click(int x, int y) {
    mouse(MouseAction::press, x, y);
    mouse(MouseAction::release, x, y);
}

void VirtualTerminal::action(std::function<void()> fn) {
    script_.emplace_back(std::move(fn));
}

void VirtualTerminal::pause(std::uint32_t ms) {
    script_.emplace_back(Pause{ms, std::nullopt});
}

std::string VirtualTerminal::text(int row) const {
    return text(0, row, cells_.width());
}

std::string VirtualTerminal::text(int x, int y, int width) const {
    std::string s;
    // Only the right edge cuts the text: on 80 columns, x 78 with width 5 gives 2 characters.
    for (int i = x; i < x + width && i < cells_.width(); ++i)
        s.push_back(static_cast<char>(cells_.at(i, y).ch));
    return s;
}

}  // namespace talvo::tui
