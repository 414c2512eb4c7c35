#include "platform/evdev_keyboard.h"

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

EvdevPcKeyboard::EvdevPcKeyboard(std::string path, Clock& clock, Warn warn)
    : path_(std::move(path)), clock_(clock), warn_(std::move(warn)) {}

EvdevPcKeyboard::~EvdevPcKeyboard() {
    if (fd_ < 0) return;
    // Give the keyboard back its owner's repeat settings.
    if (written_ && !(current_ == original_)) {
        RepeatWrite w;
        w.writeDelay = true;
        w.writePeriod = true;
        w.value = original_;
        const std::uint64_t since = clock_.nowMs() - lastWriteMs_;
        if (since < kTypematicSpacingMs)
            clock_.delayMs(static_cast<std::uint32_t>(kTypematicSpacingMs - since));
        writeRepeat(w);
    }
    ::ioctl(fd_, EVIOCGRAB, 0);
    ::close(fd_);
}

bool EvdevPcKeyboard::ensureOpen() {
    if (fd_ >= 0) return true;
    if (failed_) return false;
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        failed_ = true;
        if (warn_) warn_("cannot open keyboard device " + path_ + ": " + std::strerror(errno));
        return false;
    }
    unsigned int rep[2] = {250, 33};
    if (::ioctl(fd_, EVIOCGREP, rep) == 0) {
        original_ = {static_cast<int>(rep[0]), static_cast<int>(rep[1])};
    }
    current_ = original_;
    if (::ioctl(fd_, EVIOCGRAB, 1) != 0 && warn_)
        warn_("cannot take keyboard device " + path_ + " for this program alone");
    unsigned char leds[(LED_MAX + 8) / 8] = {};
    if (::ioctl(fd_, EVIOCGLED(sizeof leds), leds) >= 0) {
        mods_.numLock = (leds[LED_NUML / 8] >> (LED_NUML % 8)) & 1;
        mods_.capsLock = (leds[LED_CAPSL / 8] >> (LED_CAPSL % 8)) & 1;
        scrollLock_ = (leds[LED_SCROLLL / 8] >> (LED_SCROLLL % 8)) & 1;
    }
    // Memory frames change only the rate field; set their delay field now, while the keyboard
    // is still in its normal mode, so that each frame value later is exactly one command.
    if (current_.delayMs != kDelays[kFrameDelay]) {
        RepeatWrite w;
        w.writeDelay = true;
        w.value = {kDelays[kFrameDelay], current_.periodMs};
        writeRepeat(w);
    }
    return true;
}

bool EvdevPcKeyboard::writeRepeat(const RepeatWrite& w) {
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
    const bool ok = ::write(fd_, ev, bytes) == static_cast<ssize_t>(bytes);
    lastWriteMs_ = clock_.nowMs();
    written_ = true;
    // The driver keeps the table values it sent.
    if (w.writeDelay) current_.delayMs = w.value.delayMs;
    if (w.writePeriod) current_.periodMs = w.value.periodMs;
    return ok;
}

void EvdevPcKeyboard::setTypematic(std::uint8_t rate, std::uint8_t delay) {
    if (!ensureOpen()) return;
    const std::uint64_t since = clock_.nowMs() - lastWriteMs_;
    if (written_ && since < kTypematicSpacingMs)
        clock_.delayMs(static_cast<std::uint32_t>(kTypematicSpacingMs - since));
    writeRepeat(repeatWriteFor(rate, delay, current_));
    current_ = repeatSettingFor(rate, delay);
}

void EvdevPcKeyboard::onKey(std::uint16_t code, int value) {
    const bool down = value != 0;
    switch (code) {
        case KEY_LEFTSHIFT:
            leftShift_ = down;
            break;
        case KEY_RIGHTSHIFT:
            rightShift_ = down;
            break;
        case KEY_LEFTCTRL:
            leftCtrl_ = down;
            break;
        case KEY_RIGHTCTRL:
            rightCtrl_ = down;
            break;
        case KEY_LEFTALT:
            leftAlt_ = down;
            break;
        case KEY_RIGHTALT:
            rightAlt_ = down;
            break;
        default:
            break;
    }
    mods_.shift = leftShift_ || rightShift_;
    mods_.ctrl = leftCtrl_ || rightCtrl_;
    mods_.alt = leftAlt_ || rightAlt_;
    if (value != 1 && value != 2) return;  // releases give no keystroke
    if (value == 1) {
        if (code == KEY_NUMLOCK) mods_.numLock = !mods_.numLock;
        if (code == KEY_CAPSLOCK) mods_.capsLock = !mods_.capsLock;
        if (code == KEY_SCROLLLOCK) scrollLock_ = !scrollLock_;
    }
    if (auto w = keyWordForScan(code, mods_)) keys_.push_back(*w);
}

bool EvdevPcKeyboard::pump(int timeoutMs) {
    if (!ensureOpen()) {
        if (timeoutMs > 0) clock_.delayMs(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    const std::size_t before = keys_.size();
    const std::uint64_t end = clock_.nowMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        input_event ev[32];
        const ssize_t n = ::read(fd_, ev, sizeof ev);
        if (n > 0) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(n) / sizeof(input_event); ++i) {
                if (ev[i].type == EV_KEY) onKey(ev[i].code, ev[i].value);
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The device went away: nothing more will be typed.
            failed_ = true;
            ::close(fd_);
            fd_ = -1;
            return keys_.size() > before;
        }
        if (keys_.size() > before) return true;
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) return false;
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(end - now));
        if (r == 0) return false;
        if (r < 0 && errno != EINTR) return false;
    }
}

bool EvdevPcKeyboard::keyWaiting() {
    if (keys_.empty()) pump(0);
    return !keys_.empty();
}

bool EvdevPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    if (!keys_.empty()) return true;
    pump(static_cast<int>(timeoutMs));
    return !keys_.empty();
}

std::uint16_t EvdevPcKeyboard::readKey() {
    while (keys_.empty()) {
        if (failed_) return 0;
        pump(1000);
    }
    const std::uint16_t w = keys_.front();
    keys_.pop_front();
    return w;
}

std::uint8_t EvdevPcKeyboard::shiftFlags() {
    keyWaiting();
    std::uint8_t f = 0;
    if (rightShift_) f |= kShiftRight;
    if (leftShift_) f |= kShiftLeft;
    if (mods_.ctrl) f |= kShiftCtrl;
    if (mods_.alt) f |= kShiftAlt;
    if (scrollLock_) f |= kShiftScrollLock;
    if (mods_.numLock) f |= kShiftNumLock;
    if (mods_.capsLock) f |= kShiftCapsLock;
    return f;
}

std::uint8_t EvdevPcKeyboard::extendedShiftFlags() {
    keyWaiting();
    std::uint8_t f = 0;
    if (leftCtrl_) f |= kShift2LeftCtrl;
    if (leftAlt_) f |= kShift2LeftAlt;
    return f;
}

}  // namespace talvo
