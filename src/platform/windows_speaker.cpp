// The speaker on Windows: Beep, which plays the tone through the sound system. Beep plays for
// a given time, but a tone here lasts until it is turned off, so it plays on a thread of its own
// for at most kLongestToneMs; turning it off wakes that thread, whose Beep waits alertably and
// ends the tone when woken.
#include <windows.h>

#include "platform/speaker.h"

namespace talvo {
namespace {

// Longer than any tone the program sounds (300 ms), short enough to end by itself should a
// system's Beep not stop when woken.
constexpr DWORD kLongestToneMs = 2000;

DWORD WINAPI play(LPVOID frequency) {
    ::Beep(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(frequency)), kLongestToneMs);
    return 0;
}

void CALLBACK wake(ULONG_PTR) {}

class BeepSpeaker final : public Speaker {
  public:
    ~BeepSpeaker() override { finish(); }
    void toneOn(std::uint16_t hz) override {
        finish();
        // Beep takes 37 to 32767 Hz.
        if (hz < 37 || hz > 32767) return;
        player_ = ::CreateThread(nullptr, 0, play, reinterpret_cast<LPVOID>(std::uintptr_t{hz}), 0,
                                 nullptr);
    }
    void toneOff() override {
        if (player_ && !woken_) ::QueueUserAPC(wake, player_, 0);
        woken_ = true;
    }

  private:
    // Ends the tone that plays, if one does, and waits for its thread.
    void finish() {
        if (!player_) return;
        toneOff();
        ::WaitForSingleObject(player_, INFINITE);
        ::CloseHandle(player_);
        player_ = nullptr;
        woken_ = false;
    }

    HANDLE player_ = nullptr;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<Speaker> makeSystemSpeaker() {
    return std::make_unique<BeepSpeaker>();
}

}  // namespace talvo
