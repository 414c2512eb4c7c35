// What the simulated keyboard types, as the PC it is plugged into receives it: keystroke words
// at their times, under the PC's national keyboard layout. A key's keystrokes follow each other
// at the macro play delay, a Delay pauses for its time; a card swipe types the stripe reader's
// header, each track's data with its field separators as the separator key, the inter-tracks
// key between tracks and the trailer, at the data play delay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/keyboard_language.h"
#include "device/keyboard_firmware.h"

namespace talvo {

struct TimedKeystroke {
    std::uint32_t atMs;  // after the key was pressed (the card swiped)
    std::uint16_t word;  // as the PC keyboard service delivers it
};

// Keystrokes a PC sees nothing of (the Func keys, a Delay) type nothing.
std::vector<TimedKeystroke> typedWords(const std::vector<KeyCode>& keys, std::uint8_t macroDelayMs,
                                       KeyboardLanguage layout);

// The tracks of the test card the simulated reader reads, by track bit (ISO 1, ISO 2,
// AAMVA 1, AAMVA 2), and the tracks read where the keyboard holds no track setting.
inline constexpr const char* kTestCardTracks[4] = {
    "B4111111111111111^SIMULATED/CARD^2512101",
    "4111111111111111=2512101",
    "CAANYTOWN^DOE$JOHN^1 MAIN ST^",
    "6360100123456789=2512198001",
};
inline constexpr std::uint8_t kDefaultTracks = 0x03;

// The keystrokes of a swipe of the test card; none where the reader reads no track.
std::vector<TimedKeystroke> swipeWords(const StripeReader& reader, KeyboardLanguage layout);

// Keystrokes as the keys file's bracket form writes them, each key by its name under the
// layout (a code no name gives as [code KK FF]); "(nothing)" for none.
std::string bracketText(const std::vector<KeyCode>& keys, KeyboardLanguage layout);

}  // namespace talvo
