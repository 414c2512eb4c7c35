/*
 * Sounds tones through a backend chosen at the first toneOn and kept from then on. The choice goes
 * from the Linux virtual console to the pcspkr input device, then the terminal bell, then silence,
 * so a caller gets a working object whatever the machine offers. A backend with a device owns its
 * descriptor and closes it when destroyed.
 */
#include "platform/speaker.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace talvo {
namespace {

class SilentSpeaker final : public Speaker {
  public:
    void toneOn(std::uint16_t) override {}
    void toneOff() override {}
};

// Linux virtual console: KIOCSOUND takes the PIT divisor of the tone.
class ConsoleToneSpeaker final : public Speaker {
  public:
    explicit ConsoleToneSpeaker(int fd) : fd_(fd) {}
    ~ConsoleToneSpeaker() override {
        // The console goes on sounding until it is told to stop, so the tone is ended while the
        // descriptor is still open.
        toneOff();
        ::close(fd_);
    }
    void toneOn(std::uint16_t hz) override {
        // 440 Hz gives 1193180 / 440 = 2711 in whole numbers. A frequency of 0 would divide by
        // zero, so it is skipped and a tone already sounding goes on.
        if (hz > 0) ::ioctl(fd_, KIOCSOUND, static_cast<unsigned long>(1193180 / hz));
    }
    void toneOff() override { ::ioctl(fd_, KIOCSOUND, 0UL); }

  private:
    int fd_;
};

// The pcspkr input device: EV_SND / SND_TONE events carry the frequency.
class InputDeviceSpeaker final : public Speaker {
  public:
    explicit InputDeviceSpeaker(int fd) : fd_(fd) {}
    ~InputDeviceSpeaker() override {
        toneOff();
        ::close(fd_);
    }
    void toneOn(std::uint16_t hz) override { send(hz); }
    void toneOff() override { send(0); }

  private:
    void send(int value) {
        // The value 0 ends the tone, so toneOn(0) is the same as toneOff here. The result of the
        // write is dropped: a tone that fails is not reported.
        input_event ev{};
        ev.type = EV_SND;
        ev.code = SND_TONE;
        ev.value = value;
        [[maybe_unused]] auto n = ::write(fd_, &ev, sizeof ev);
    }
    int fd_;
};

// The terminal bell on the controlling terminal; the tone's length is still waited by beep.
class BellSpeaker final : public Speaker {
  public:
    explicit BellSpeaker(int fd) : fd_(fd) {}
    ~BellSpeaker() override { ::close(fd_); }
    // The terminal decides the bell's pitch and length, so the frequency is ignored and toneOff
    // has nothing to end.
    void toneOn(std::uint16_t) override { [[maybe_unused]] auto n = ::write(fd_, "\a", 1); }
    void toneOff() override {}

  private:
    int fd_;
};

int openPcSpeakerDevice() {
    static constexpr const char* kDir = "/dev/input/by-path";
    DIR* dir = ::opendir(kDir);
    if (!dir) return -1;
    int fd = -1;
    while (dirent* e = ::readdir(dir)) {
        if (std::strstr(e->d_name, "pcspkr") == nullptr) continue;
        const std::string path = std::string(kDir) + "/" + e->d_name;
        // A match that cannot be opened, for instance for lack of permission, leaves fd at -1 and
        // the search goes on with the next entry.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) break;
    }
    ::closedir(dir);
    return fd;
}

std::unique_ptr<Speaker> chooseBackend() {
    const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
        int mode = 0;
        // KDGETMODE serves as a test only: it succeeds on a Linux virtual console and fails on a
        // terminal emulator. The mode itself is not used.
        if (::ioctl(tty, KDGETMODE, &mode) == 0) return std::make_unique<ConsoleToneSpeaker>(tty);
    }
    if (int fd = openPcSpeakerDevice(); fd >= 0) {
        // The terminal stays open until here because the bell would need it if no input device
        // were found.
        if (tty >= 0) ::close(tty);
        return std::make_unique<InputDeviceSpeaker>(fd);
    }
    if (tty >= 0) return std::make_unique<BellSpeaker>(tty);
    return std::make_unique<SilentSpeaker>();
}

// Picks its backend at the first tone, so that a run that never beeps opens no device.
class LazySpeaker final : public Speaker {
  public:
    void toneOn(std::uint16_t hz) override {
        if (!backend_) backend_ = chooseBackend();
        backend_->toneOn(hz);
    }
    void toneOff() override {
        // Without an earlier tone there is nothing to end, and no device is opened just to silence
        // it.
        if (backend_) backend_->toneOff();
    }

  private:
    std::unique_ptr<Speaker> backend_;
};

}  // namespace

std::unique_ptr<Speaker> makeSystemSpeaker() {
    return std::make_unique<LazySpeaker>();
}

}  // namespace talvo
