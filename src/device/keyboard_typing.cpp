/*
 * Turns key codes and card swipes into PC keystroke words with times, and key codes into bracket
 * text. Both timed paths run through one Typist, whose clock and first-word flag carry over from
 * call to call, so a swipe's header, tracks and trailer share one timeline. Words are queued in
 * call order, so swipeWords must make its calls in typing order.
 */
#include "device/keyboard_typing.h"

#include <cstdio>

#include "keys/pc_keystrokes.h"
#include "platform/key_words.h"

namespace talvo {
namespace {

constexpr std::uint32_t kDelayUnitMs = 10;
constexpr std::uint8_t kSentinelsOption = 0x02;
constexpr std::uint8_t kLowerCaseOption = 0x04;

struct Typist {
    KeyboardLanguage layout;
    std::uint32_t gapMs;
    std::vector<TimedKeystroke> out;
    std::uint32_t at = 0;
    bool first = true;

    void word(std::uint16_t w) {
        // The gap comes before each word but the first and adds to a Delay: with a gap of 5, a
        // word, a Delay of 3 and a word land at 0 and 35 ms.
        if (!first) at += gapMs;
        first = false;
        out.push_back({at, w});
    }
    void keys(const std::vector<KeyCode>& codes) {
        for (const KeyCode& k : codes) {
            if (k.isDelay()) {
                at += k.key * kDelayUnitMs;
                continue;
            }
            // A code without a PC keystroke takes no gap either.
            if (auto w = pcKeystroke(k, layout)) word(*w);
        }
    }
    void character(char c) { word(charKeyCode(static_cast<unsigned char>(c), 0)); }
};

}  // namespace

std::vector<TimedKeystroke> typedWords(const std::vector<KeyCode>& keys, std::uint8_t macroDelayMs,
                                       KeyboardLanguage layout) {
    Typist t{layout, macroDelayMs, {}};
    t.keys(keys);
    return t.out;
}

std::vector<TimedKeystroke> swipeWords(const StripeReader& reader, KeyboardLanguage layout) {
    Typist t{layout, reader.dataPlayDelay, {}};
    const std::uint8_t tracks = reader.tracksKnown ? reader.tracks : kDefaultTracks;
    if ((tracks & 0x0F) == 0) return {};  // a reader that reads no track types nothing
    const bool sentinels = (reader.options & kSentinelsOption) != 0;
    const bool lower = (reader.options & kLowerCaseOption) != 0;
    t.keys(reader.header);
    bool firstTrack = true;
    for (int bit = 0; bit < 4; ++bit) {
        if (!(tracks & (1 << bit))) continue;
        // Tracks 0Ah read bits 1 and 3, with this key once, between them.
        if (!firstTrack) t.keys(reader.interTrack);
        firstTrack = false;
        const bool alpha = bit % 2 == 0;  // tracks 1 hold letters, '^' between their fields
        if (sentinels) t.character(alpha ? '%' : ';');
        for (const char* p = kTestCardTracks[bit]; *p; ++p) {
            const char c = *p;
            // With no separator key held, the field mark itself is typed.
            if ((c == '^' || c == '=') && !reader.separator.empty()) {
                t.keys(reader.separator);
            } else {
                // Only card data is lowered, 'A' 41h to 61h; programmed keys stay as they are.
                t.character(lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c);
            }
        }
        if (sentinels) t.character('?');
    }
    t.keys(reader.trailer);
    return t.out;
}

std::string bracketText(const std::vector<KeyCode>& keys, KeyboardLanguage layout) {
    if (keys.empty()) return "(nothing)";
    std::string text;
    for (const KeyCode& k : keys) {
        const std::string name = keyCodeName(k, layout);
        if (!name.empty()) {
            text += bracketToken(name);
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "[code %02X %02X]", k.key, k.flags);
            text += buf;
        }
    }
    return text;
}

}  // namespace talvo
