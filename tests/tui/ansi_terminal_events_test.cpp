// The ANSI terminal on a console that reports its keys as events (the Windows console): asked
// nothing, its events queued with the shift flags they leave, every modifier key reported.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "tui/ansi_terminal.h"

namespace talvo::tui {
namespace {

// A fake device that hands over ready-made events instead of bytes. It holds references to the
// test's own clock, text and queue, so the test can add events and look at the output after the
// terminal has taken ownership of the device.
class ReportingConsole final : public TerminalDevice {
  public:
    ReportingConsole(VirtualClock& clock, std::string& written, std::deque<InputEvent>& coming)
        : clock_(clock), written_(written), coming_(coming) {}
    bool take(terminal::TerminalUse, TerminalInput) override { return true; }
    // The marker goes into the same text as the output, so a test can tell what was written before
    // the device was given back.
    void giveBack() override { written_ += "<given back>"; }
    bool holds() const override { return true; }
    void pushKittyFlags() override {}
    void setMetaSendsEscape() override {}
    void lend() override {}
    void takeBack() override {}
    bool write(std::string_view bytes) override {
        written_ += bytes;
        return true;
    }
    // Queued events are reported at once. Otherwise the virtual clock moves on by the time-out,
    // with no real sleep; a wait without end counts as 1000 ms, so it too comes back with time
    // passed.
    TerminalWait wait(std::uint32_t timeoutMs) override {
        if (!coming_.empty()) return TerminalWait::input;
        clock_.delayMs(timeoutMs == kWaitForever ? 1000 : timeoutMs);
        return TerminalWait::timeout;
    }
    // There are never bytes to read: keys come through takeEvents alone.
    std::optional<std::string> read() override { return std::string(); }
    bool reportsEvents() const override { return true; }
    // Hands over one event a call, though more may be queued, so a test can look at the shift
    // flags each event leaves before the next one replaces them.
    void takeEvents(std::vector<InputEvent>& out) override {
        if (coming_.empty()) return;
        out.push_back(coming_.front());
        coming_.pop_front();
    }
    TerminalNews news() override { return {}; }
    std::optional<TerminalSize> size() override { return TerminalSize{80, 25}; }
    void interrupt() override {}
    bool linuxConsole() override { return false; }
    // With no source of shift state beside the events, the flags a test sees come from the events
    // it queued.
    std::unique_ptr<ShiftStateSource> shiftState(Clock&) override { return nullptr; }

  private:
    VirtualClock& clock_;
    std::string& written_;
    std::deque<InputEvent>& coming_;
};

// `flags` is the shift state that goes with the event, and `modifierKey` marks a press of a
// modifier by itself, which has no code of its own.
InputEvent key(std::uint16_t code, std::uint8_t flags, bool modifierKey = false) {
    InputEvent e;
    e.key.code = code;
    e.key.modifierKey = modifierKey;
    e.shiftFlags = flags;
    return e;
}

TEST(AnsiTerminalOnAReportingConsole, AsksNothingAndQueuesEveryKeyWithItsShiftFlags) {
    VirtualClock clock;
    std::string written;
    std::deque<InputEvent> coming;
    const FixedEnvironment environment(
        std::map<std::string, std::string>{{"TERM", "xterm-256color"}});
    // The terminal owns the device, while the clock, text and queue are declared earlier and so
    // outlive both.
    AnsiTerminal t(clock, std::make_unique<ReportingConsole>(clock, written, coming), environment);
    ASSERT_TRUE(t.start());
    EXPECT_EQ(written, "");  // no query: the device set its modes as it was taken
    EXPECT_EQ(t.features(), (TerminalFeatures{true, false, ColourDepth::rgb}));
    EXPECT_TRUE(t.reportsModifierKeys());

    coming.push_back(key(0, kShiftLeft, true));  // a lone left Shift press
    // Both events are queued before the first poll. The first poll must leave left Shift alone in
    // the flags, and the second must replace it with Alt, not add to it.
    coming.push_back(key(kbAltX, kShiftAlt));
    ASSERT_TRUE(t.poll(0));
    EXPECT_EQ(t.shiftFlags(), kShiftLeft);
    ASSERT_TRUE(t.poll(0));
    EXPECT_EQ(t.shiftFlags(), kShiftAlt);
    // Polling does not empty the terminal's queue, so both events are still there, in the order
    // they came.
    ASSERT_EQ(t.events().size(), 2u);
    EXPECT_TRUE(t.events()[0].key.modifierKey);
    EXPECT_EQ(t.events()[1].key.code, kbAltX);
    t.stop();
    // Giving the device back must be the last thing stop does: output written after it would reach
    // a console the program no longer holds.
    EXPECT_TRUE(written.ends_with("<given back>"));
}

}  // namespace
}  // namespace talvo::tui
