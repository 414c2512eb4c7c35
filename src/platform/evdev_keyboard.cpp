#include "platform/evdev_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/key_words.h"

namespace talvo {
namespace {

// The AT keyboard driver's tables: the period for each rate field, the delay for each delay
// field.
constexpr int kPeriods[32] = {33,  37,  42,  46,  50,  54,  58,  63,  67,  75,  83,
                              92,  100, 109, 116, 125, 133, 149, 167, 182, 200, 217,
                              232, 250, 270, 303, 333, 370, 400, 435, 470, 500};
constexpr int kDelays[4] = {250, 500, 750, 1000};
// The delay field of every memory frame's commands.
constexpr std::uint8_t kFrameDelay = 0;
constexpr std::uint32_t kReadSliceMs = 1000;

class RealEvdevDevice final : public EvdevDevice {
  public:
    explicit RealEvdevDevice(int fd) : fd_(fd) {}
    ~RealEvdevDevice() override { ::close(fd_); }

    bool readEvents(std::vector<EvdevEvent>& out) override {
        for (;;) {
            input_event ev[32];
            const ssize_t n = ::read(fd_, ev, sizeof ev);
            if (n > 0) {
                for (std::size_t i = 0; i < static_cast<std::size_t>(n) / sizeof(input_event); ++i)
                    out.push_back({ev[i].type, ev[i].code, ev[i].value});
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    bool waitReadable(std::uint32_t timeoutMs) override {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(timeoutMs)) > 0;
    }
    bool keyState(EvdevKeys& keys) override {
        unsigned char bits[(KEY_CNT + 7) / 8] = {};
        if (::ioctl(fd_, EVIOCGKEY(sizeof bits), bits) < 0) return false;
        for (std::size_t i = 0; i < KEY_CNT; ++i)
            keys[i] = (bits[i / 8] >> (i % 8)) & 1;
        return true;
    }
    bool ledState(EvdevLeds& leds) override {
        unsigned char bits[(LED_CNT + 7) / 8] = {};
        if (::ioctl(fd_, EVIOCGLED(sizeof bits), bits) < 0) return false;
        for (std::size_t i = 0; i < LED_CNT; ++i)
            leds[i] = (bits[i / 8] >> (i % 8)) & 1;
        return true;
    }
    bool grab(bool on) override { return ::ioctl(fd_, EVIOCGRAB, on ? 1 : 0) == 0; }
    std::optional<RepeatSetting> repeat() override {
        unsigned int rep[2] = {0, 0};
        if (::ioctl(fd_, EVIOCGREP, rep) != 0) return std::nullopt;
        return RepeatSetting{static_cast<int>(rep[0]), static_cast<int>(rep[1])};
    }
    bool writeRepeat(const RepeatWrite& w) override {
        input_event ev[3];
        std::memset(ev, 0, sizeof ev);
        int n = 0;
        if (w.writeDelay) {
            ev[n].type = EV_REP;
            ev[n].code = REP_DELAY;
            ev[n++].value = w.value.delayMs;
        }
        if (w.writePeriod) {
            ev[n].type = EV_REP;
            ev[n].code = REP_PERIOD;
            ev[n++].value = w.value.periodMs;
        }
        ev[n].type = EV_SYN;
        ev[n++].code = SYN_REPORT;
        const auto bytes = sizeof(input_event) * static_cast<std::size_t>(n);
        return ::write(fd_, ev, bytes) == static_cast<ssize_t>(bytes);
    }

  private:
    int fd_;
};

bool isKeyboard(int fd) {
    unsigned char bits[(KEY_CNT + 7) / 8] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof bits), bits) < 0) return false;
    const auto has = [&](int key) { return (bits[key / 8] >> (key % 8)) & 1; };
    return has(KEY_A) && has(KEY_LEFTSHIFT) && has(KEY_ENTER);
}

}  // namespace

RepeatSetting repeatSettingFor(std::uint8_t rate, std::uint8_t delay) {
    return {kDelays[delay & 3], kPeriods[rate & 31]};
}

RepeatWrite repeatWriteFor(std::uint8_t rate, std::uint8_t delay, const RepeatSetting& current) {
    const RepeatSetting target = repeatSettingFor(rate, delay);
    RepeatWrite w;
    w.value = target;
    w.writeDelay = target.delayMs != current.delayMs;
    w.writePeriod = target.periodMs != current.periodMs;
    if (!w.writeDelay && !w.writePeriod) {
        w.writePeriod = true;
        w.value.periodMs = target.periodMs - 1;
    }
    return w;
}

ShiftState evdevShiftState(const EvdevKeys& keys, bool numLock, bool capsLock, bool scrollLock) {
    ShiftState st;
    if (keys[KEY_RIGHTSHIFT]) st.flags |= kShiftRight;
    if (keys[KEY_LEFTSHIFT]) st.flags |= kShiftLeft;
    if (keys[KEY_LEFTCTRL] || keys[KEY_RIGHTCTRL]) st.flags |= kShiftCtrl;
    if (keys[KEY_LEFTALT] || keys[KEY_RIGHTALT]) st.flags |= kShiftAlt;
    if (scrollLock) st.flags |= kShiftScrollLock;
    if (numLock) st.flags |= kShiftNumLock;
    if (capsLock) st.flags |= kShiftCapsLock;
    if (keys[KEY_LEFTCTRL]) st.flags2 |= kShift2LeftCtrl;
    if (keys[KEY_LEFTALT]) st.flags2 |= kShift2LeftAlt;
    if (keys[KEY_SCROLLLOCK]) st.flags2 |= kShift2ScrollLockDown;
    if (keys[KEY_NUMLOCK]) st.flags2 |= kShift2NumLockDown;
    if (keys[KEY_CAPSLOCK]) st.flags2 |= kShift2CapsLockDown;
    return st;
}

std::unique_ptr<EvdevDevice> openEvdevDevice(const std::string& path, std::string& error) {
    // Writing is needed for the typematic commands; a device that can only be read still
    // gives the shift state.
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!isKeyboard(fd)) {
        ::close(fd);
        error = "not a keyboard";
        return nullptr;
    }
    return std::make_unique<RealEvdevDevice>(fd);
}

EvdevPcKeyboard::EvdevPcKeyboard(std::string path, Clock& clock, Warn warn, PcKeyboard* userKeys,
                                 Opener open)
    : path_(std::move(path)),
      clock_(clock),
      warn_(std::move(warn)),
      user_(userKeys),
      open_(std::move(open)) {}

EvdevPcKeyboard::~EvdevPcKeyboard() {
    if (!device_) return;
    // Give the keyboard back its owner's repeat settings.
    if (written_ && !(current_ == original_)) {
        RepeatWrite w;
        w.writeDelay = true;
        w.writePeriod = true;
        w.value = original_;
        const std::uint64_t since = clock_.nowMs() - lastWriteMs_;
        if (since < kTypematicSpacingMs)
            clock_.delayMs(static_cast<std::uint32_t>(kTypematicSpacingMs - since));
        // On the way out there is nothing more to do for a device that refuses.
        (void)writeRepeat(w);
    }
    if (grabbed_) (void)device_->grab(false);
}

bool EvdevPcKeyboard::ensureOpen() {
    if (device_) return true;
    if (failed_) return false;
    std::string error;
    device_ = open_(path_, error);
    if (!device_) {
        failed_ = true;
        if (warn_) warn_("cannot open keyboard device " + path_ + ": " + error);
        return false;
    }
    if (const auto rep = device_->repeat()) original_ = *rep;
    current_ = original_;
    (void)device_->keyState(held_);  // a device that cannot tell leaves every key up
    EvdevLeds leds;
    if (device_->ledState(leds)) {
        numLock_ = leds[LED_NUML];
        capsLock_ = leds[LED_CAPSL];
        scrollLock_ = leds[LED_SCROLLL];
    }
    return true;
}

void EvdevPcKeyboard::pump() {
    if (!device_) return;
    std::vector<EvdevEvent> events;
    const bool alive = device_->readEvents(events);
    for (const EvdevEvent& ev : events)
        onEvent(ev);
    if (!alive) {
        // The device went away: nothing more will be typed.
        device_.reset();
        failed_ = true;
        grabbed_ = false;
    }
}

std::uint8_t EvdevPcKeyboard::heldMods() const {
    std::uint8_t m = 0;
    if (held_[KEY_LEFTSHIFT] || held_[KEY_RIGHTSHIFT]) m |= kModShift;
    if (held_[KEY_LEFTCTRL] || held_[KEY_RIGHTCTRL]) m |= kModCtrl;
    if (held_[KEY_LEFTALT] || held_[KEY_RIGHTALT]) m |= kModAlt;
    return m;
}

void EvdevPcKeyboard::onEvent(const EvdevEvent& ev) {
    if (ev.type == EV_SYN && ev.code == SYN_DROPPED) {
        // Events were lost: take the state as it is (or keep the one known, if it cannot tell).
        if (device_) (void)device_->keyState(held_);
        return;
    }
    if (ev.type != EV_KEY || ev.code >= KEY_CNT) return;
    held_[ev.code] = ev.value != 0;
    if (ev.value == 1) {
        const std::uint64_t now = clock_.nowMs();
        switch (ev.code) {
            case KEY_SCROLLLOCK:
                scrollLock_ = !scrollLock_;
                scrollShownUntil_ = now + kLockKeyShowMs;
                break;
            case KEY_NUMLOCK:
                // While the device is grabbed nobody else sees the key, so its LED stays.
                if (grabbed_) numLock_ = !numLock_;
                numShownUntil_ = now + kLockKeyShowMs;
                break;
            case KEY_CAPSLOCK:
                if (grabbed_) capsLock_ = !capsLock_;
                break;
            default:
                break;
        }
    }
    if ((ev.value == 1 || ev.value == 2) && ownKeys()) {
        if (const auto w = evdevKeyWord(ev.code, heldMods(), numLock_, capsLock_))
            keys_.push_back(*w);
    }
}

ShiftState EvdevPcKeyboard::state() {
    if (ensureOpen()) pump();
    if (!device_) {
        if (user_) return {user_->shiftFlags(), user_->extendedShiftFlags()};
        return {};
    }
    EvdevKeys keys;
    if (!device_->keyState(keys)) keys = held_;
    EvdevLeds leds;
    if (!grabbed_ && device_->ledState(leds)) {
        numLock_ = leds[LED_NUML];
        capsLock_ = leds[LED_CAPSL];
    }
    ShiftState st = evdevShiftState(keys, numLock_, capsLock_, scrollLock_);
    // A quick tap of a lock key, over between two looks, still shows once.
    const std::uint64_t now = clock_.nowMs();
    if (now < numShownUntil_) st.flags2 |= kShift2NumLockDown;
    if (now < scrollShownUntil_) st.flags2 |= kShift2ScrollLockDown;
    return st;
}

bool EvdevPcKeyboard::seesModifierAndLockKeys() {
    return ensureOpen();
}

std::uint32_t EvdevPcKeyboard::shiftFlagsPollMs() {
    if (ensureOpen()) return kShiftPollMs;
    return user_ ? user_->shiftFlagsPollMs() : kWaitForever;
}

bool EvdevPcKeyboard::keyWaiting() {
    if (!ownKeys()) {
        pump();
        return user_->keyWaiting();
    }
    if (keys_.empty() && ensureOpen()) pump();
    return !keys_.empty();
}

bool EvdevPcKeyboard::waitOwn(std::uint32_t timeoutMs) {
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    const ShiftState before = state();
    for (;;) {
        if (!keys_.empty()) return true;
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) return false;
        if (!device_) {
            clock_.delayMs(static_cast<std::uint32_t>(end - now));
            return false;
        }
        // Wake when a lock key's moment of showing as held ends, too.
        std::uint64_t until = end;
        for (std::uint64_t t : {numShownUntil_, scrollShownUntil_})
            if (t > now) until = std::min(until, t);
        device_->waitReadable(static_cast<std::uint32_t>(until - now));
        const ShiftState after = state();
        if (!keys_.empty()) return true;
        if (after != before) return false;
    }
}

bool EvdevPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    if (ownKeys()) return waitOwn(timeoutMs);
    // The user's keys come from elsewhere: wait on them in short slices and look at the
    // device's state in between.
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    const ShiftState before = state();
    for (;;) {
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) return false;
        const auto slice =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(end - now, kShiftPollMs));
        if (user_->waitForKey(slice)) return true;
        if (state() != before) return false;
    }
}

std::uint16_t EvdevPcKeyboard::readKey() {
    if (!ownKeys()) return user_->readKey();
    while (keys_.empty()) {
        if (!ensureOpen() || !device_) return 0;
        waitOwn(kReadSliceMs);
    }
    const std::uint16_t w = keys_.front();
    keys_.pop_front();
    return w;
}

void EvdevPcKeyboard::linkInUse(bool inUse) {
    if (inUse == inUse_) return;
    inUse_ = inUse;
    if (!ensureOpen()) return;
    pump();
    keys_.clear();  // what was typed before (or for the run) is not for the other side
    if (!device_) return;
    if (inUse) {
        grabbed_ = device_->grab(true);
        if (!grabbed_ && warn_)
            warn_("cannot take keyboard device " + path_ + " for this program alone");
        prepareForFrames();
    } else if (grabbed_) {
        (void)device_->grab(false);  // a device that will not let go is let go of all the same
        grabbed_ = false;
    }
}

void EvdevPcKeyboard::prepareForFrames() {
    if (prepared_) return;
    prepared_ = true;
    // Memory frames change only the rate field; set their delay field now, while the keyboard
    // is still in its normal mode, so that each frame value later is exactly one command.
    if (current_.delayMs != kDelays[kFrameDelay]) {
        RepeatWrite w;
        w.writeDelay = true;
        w.value = {kDelays[kFrameDelay], current_.periodMs};
        // A write that fails shows as the keyboard's missing answer to the frames.
        (void)writeRepeat(w);
    }
}

bool EvdevPcKeyboard::writeRepeat(const RepeatWrite& w) {
    const bool ok = device_->writeRepeat(w);
    lastWriteMs_ = clock_.nowMs();
    written_ = true;
    // The driver keeps the table values it sent.
    if (w.writeDelay) current_.delayMs = w.value.delayMs;
    if (w.writePeriod) current_.periodMs = w.value.periodMs;
    return ok;
}

void EvdevPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    if (!ensureOpen() || !device_) return;
    prepareForFrames();
    const std::uint64_t since = clock_.nowMs() - lastWriteMs_;
    if (written_ && since < kTypematicSpacingMs)
        clock_.delayMs(static_cast<std::uint32_t>(kTypematicSpacingMs - since));
    (void)writeRepeat(repeatWriteFor(rate, delay, current_));  // as in prepareForFrames
    current_ = repeatSettingFor(rate, delay);
}

}  // namespace talvo
