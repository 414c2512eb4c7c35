// The input-event keyboard over a made-up device: its key and LED state, its events at given
// times on the virtual clock, whether it is grabbed.
#include "platform/evdev_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_codes.h"
#include "platform/scripted_pc_keyboard.h"

namespace talvo {
namespace {

// Plays a script of key events on the virtual clock. Events must be added in time order. Reading
// takes each event once, while the key state is worked out from the whole script up to now, so the
// two can be asked for independently, as with a real device.
class FakeDevice final : public EvdevDevice {
  public:
    explicit FakeDevice(VirtualClock& clock) : clock_(clock) {}

    struct Timed {
        std::uint64_t atMs;
        EvdevEvent ev;
    };
    // A key event at a time (1 press, 2 repeat, 0 release).
    void key(std::uint64_t atMs, std::uint16_t code, int value) {
        script.push_back({atMs, {EV_KEY, code, value}});
    }
    // Both events have the same time, so one read delivers them together and the key state never
    // shows the key down.
    void tap(std::uint64_t atMs, std::uint16_t code) {
        key(atMs, code, 1);
        key(atMs, code, 0);
    }

    bool readEvents(std::vector<EvdevEvent>& out) override {
        // Stops at the first event still to come, so an entry out of order would hold back those
        // after it.
        while (next_ < script.size() && script[next_].atMs <= clock_.nowMs())
            out.push_back(script[next_++].ev);
        return !gone;
    }
    bool waitReadable(std::uint32_t timeoutMs) override {
        // An event due in time moves the clock just to that event; otherwise the whole timeout
        // passes. The maximum below keeps an overdue event from asking for a time already gone.
        const std::uint64_t end = clock_.nowMs() + timeoutMs;
        if (next_ < script.size() && script[next_].atMs <= end) {
            clock_.advanceTo(std::max(clock_.nowMs(), script[next_].atMs));
            return true;
        }
        clock_.advanceTo(end);
        return false;
    }
    // The device's own state: every event up to now applied.
    bool keyState(EvdevKeys& keys) override {
        keys.reset();
        // Later events overwrite earlier ones, so the last one up to now decides. A repeat has the
        // value 2 and counts as held.
        for (const Timed& t : script)
            if (t.atMs <= clock_.nowMs()) keys[t.ev.code] = t.ev.value != 0;
        return true;
    }
    // These are the LEDs the test set; no key in the script changes them.
    bool ledState(EvdevLeds& l) override {
        l = leds;
        return true;
    }
    bool grab(bool on) override {
        grabbed = on;
        grabs.push_back(on);
        return true;
    }
    std::optional<RepeatSetting> repeat() override { return RepeatSetting{500, 33}; }
    bool writeRepeat(const RepeatWrite& w) override {
        writes.push_back(w);
        return true;
    }

    std::vector<Timed> script;
    EvdevLeds leds;
    bool grabbed = false;
    bool gone = false;
    std::vector<bool> grabs;
    std::vector<RepeatWrite> writes;

  private:
    VirtualClock& clock_;
    std::size_t next_ = 0;
};

struct EvdevFixture : ::testing::Test {
    VirtualClock clock;
    FakeDevice* device = nullptr;
    std::vector<std::string> warnings;
    std::unique_ptr<FakeDevice> pending = std::make_unique<FakeDevice>(clock);

    // Call this once, after filling the script through pending. The opener gives the device away,
    // which leaves pending empty; the raw pointer, and references taken before, stay good as long
    // as the device's new owner keeps it.
    EvdevPcKeyboard make(PcKeyboard* user = nullptr) {
        device = pending.get();
        return EvdevPcKeyboard(
            "/dev/input/fake", clock, [this](const std::string& w) { warnings.push_back(w); }, user,
            [this](const std::string&, std::string&) -> std::unique_ptr<EvdevDevice> {
                return std::move(pending);
            });
    }
};

TEST_F(EvdevFixture, ShiftFlagsFromTheKeysHeldAndTheLeds) {
    FakeDevice& d = *pending;
    d.leds[LED_NUML] = true;
    d.key(10, KEY_LEFTSHIFT, 1);
    d.key(20, KEY_RIGHTCTRL, 1);
    d.key(30, KEY_LEFTALT, 1);
    d.key(40, KEY_LEFTSHIFT, 0);
    d.key(50, KEY_RIGHTALT, 1);
    d.key(60, KEY_NUMLOCK, 1);
    d.key(70, KEY_NUMLOCK, 2);  // held: repeats
    d.key(200, KEY_NUMLOCK, 0);
    EvdevPcKeyboard kbd = make();
    EXPECT_TRUE(kbd.seesModifierAndLockKeys());
    struct Step {
        std::uint64_t atMs;
        std::uint8_t flags, flags2;
    };
    // Times must rise, since the clock only goes forward. The right Ctrl at 20 sets nothing in the
    // second byte, which has bits for the left Ctrl and Alt only.
    const Step steps[] = {
        {0, kShiftNumLock, 0},
        {10, kShiftNumLock | kShiftLeft, 0},
        {20, kShiftNumLock | kShiftLeft | kShiftCtrl, 0},
        {30, kShiftNumLock | kShiftLeft | kShiftCtrl | kShiftAlt, kShift2LeftAlt},
        {40, kShiftNumLock | kShiftCtrl | kShiftAlt, kShift2LeftAlt},
        {60, kShiftNumLock | kShiftCtrl | kShiftAlt, kShift2LeftAlt | kShift2NumLockDown},
        {150, kShiftNumLock | kShiftCtrl | kShiftAlt, kShift2LeftAlt | kShift2NumLockDown},
        {200, kShiftNumLock | kShiftCtrl | kShiftAlt, kShift2LeftAlt},
    };
    for (const Step& s : steps) {
        clock.advanceTo(s.atMs);
        EXPECT_EQ(kbd.shiftFlags(), s.flags) << s.atMs;
        EXPECT_EQ(kbd.extendedShiftFlags(), s.flags2) << s.atMs;
    }
    EXPECT_FALSE(kbd.grabbed());  // looking at the state takes nothing from anyone
}

TEST_F(EvdevFixture, WaitsWakeOnShiftChangesAndALockTapShowsOnce) {
    FakeDevice& d = *pending;
    d.key(100, KEY_LEFTCTRL, 1);
    d.key(150, KEY_LEFTCTRL, 0);
    // By the time anyone looks, the key is up again, so only the events can tell that it was
    // pressed.
    d.tap(300, KEY_SCROLLLOCK);  // pressed and released between two looks
    EvdevPcKeyboard kbd = make();
    // False says that no key is waiting, yet the wait ends at 100 instead of 1000: a change of the
    // shift flags is enough to end it.
    EXPECT_FALSE(kbd.waitForKey(1000));
    EXPECT_EQ(clock.nowMs(), 100u);
    EXPECT_EQ(kbd.extendedShiftFlags(), kShift2LeftCtrl);
    EXPECT_FALSE(kbd.waitForKey(1000));
    EXPECT_EQ(clock.nowMs(), 150u);
    EXPECT_EQ(kbd.shiftFlags(), 0);
    EXPECT_FALSE(kbd.waitForKey(1000));
    EXPECT_EQ(clock.nowMs(), 300u);
    EXPECT_EQ(kbd.shiftFlags(), kShiftScrollLock);  // Scroll Lock on
    EXPECT_EQ(kbd.extendedShiftFlags(), kShift2ScrollLockDown);
    // No event is left in the script. The wait ends by itself when the held flag runs out, so a
    // caller that shows the flags learns of it in time.
    EXPECT_FALSE(kbd.waitForKey(1000));  // the moment of showing it held ends
    EXPECT_EQ(clock.nowMs(), 300u + kLockKeyShowMs);
    EXPECT_EQ(kbd.extendedShiftFlags(), 0);
    EXPECT_EQ(kbd.shiftFlags(), kShiftScrollLock);
}

TEST_F(EvdevFixture, KeystrokesFromTheDeviceOnlyWhileARunUsesIt) {
    ScriptedPcKeyboard user(clock);
    user.addKey(50, kbF1);
    FakeDevice& d = *pending;
    // These two are long due when the run starts at 900 and must not turn up among its words.
    d.key(10, KEY_A, 1);  // typed on the device before the run: the terminal had it
    d.key(10, KEY_A, 0);
    d.key(1000, KEY_LEFTSHIFT, 1);
    d.key(1010, KEY_F1, 1);
    d.key(1020, KEY_LEFTSHIFT, 0);
    d.key(1030, KEY_KPENTER, 1);
    d.key(1040, KEY_KPSLASH, 1);
    d.key(1050, KEY_LEFTALT, 1);
    d.key(1060, KEY_1, 1);
    d.key(1070, KEY_LEFTALT, 0);
    d.key(1080, KEY_LEFTCTRL, 1);
    d.key(1090, KEY_UP, 1);
    d.key(1100, KEY_F1, 1);
    EvdevPcKeyboard kbd = make(&user);
    ASSERT_TRUE(kbd.waitForKey(100));
    EXPECT_EQ(kbd.readKey(), kbF1);  // the user's key, through the terminal
    EXPECT_FALSE(d.grabbed);
    clock.advanceTo(900);
    kbd.linkInUse(true);
    EXPECT_TRUE(d.grabbed);
    ASSERT_EQ(d.writes.size(), 1u);  // the frames' delay field, set before program mode
    EXPECT_EQ(d.writes[0].value.delayMs, 250);
    std::vector<std::uint16_t> words;
    // A wait also comes back false when just a modifier changes, as with the left Shift at 1000,
    // so false alone does not end the loop before six words are in. If some never come, each wait
    // still moves the clock on, and the check at 2000 ends it.
    while (kbd.waitForKey(500) || kbd.keyWaiting() || words.size() < 6) {
        if (kbd.keyWaiting()) words.push_back(kbd.readKey());
        if (clock.nowMs() > 2000) break;
    }
    EXPECT_EQ(words, (std::vector<std::uint16_t>{kbShiftF1, kbPadEnter, kbPadSlash, kbAlt1,
                                                 kbCtrlUp, kbCtrlF1}));
    kbd.linkInUse(false);
    EXPECT_FALSE(d.grabbed);
    // Just one grab and one release in the whole test, so the user's key before the run was read
    // without taking the device.
    EXPECT_EQ(d.grabs, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace talvo
