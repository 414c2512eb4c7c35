// The guided check of a programmed keyboard against its setup: one step per defined key and
// level, in row order, left to right, each key's levels in turn (Lower, Func1 + key, Func2 +
// key), and a card swipe last where the setup reads stripe-reader tracks. What the keyboard
// types for a step (its keystrokes until a pause longer than the definition waits, plus 300
// ms) is compared with what the definition should type on a PC whose layout is the setup's
// language: equal passes, different fails, with a hint when the keystrokes are those a PC of
// another national layout makes of the same keys. Keys that type nothing a PC sees (the Func
// keys, a Delay alone) and levels the keyboard type does not hold (Func1 and Func2 without
// macros, Func2 with reduced macros) are not checked. Pure: time comes in with the keystrokes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/keyboard_language.h"
#include "core/keyboard_setup.h"
#include "keys/key_code.h"

namespace talvo {

enum class CheckResult : std::uint8_t { missing, pass, fail };

// A keystroke the definition types, and how long the definition waits before it (the macro
// play delay and the key delay time of each Delay before it).
struct ExpectedKeystroke {
    std::uint16_t word;
    std::uint32_t waitMs;
};

// What a swipe types around the card's data: the stripe reader's keys as the keyboard type
// holds them (a keyboard without macros only the first keys of the header and trailer and no
// separator, inter-tracks keys only on the full keyboards).
struct CardKeys {
    std::vector<std::uint16_t> header, separator, interTrack, trailer;
    int tracks = 0;  // how many tracks the reader reads
};

struct CheckStep {
    int row = 0;  // 1 to 7; 0 for the card swipe
    int column = 0;
    KeyLevel level = KeyLevel::lower;
    bool card = false;
    std::string expectedText;  // bracket form (CP437)
    std::vector<ExpectedKeystroke> expected;
    CardKeys cardKeys;
    std::uint32_t cardWaitMs = 0;  // the longest a swipe waits between keystrokes

    CheckResult result = CheckResult::missing;
    std::string typedText;  // what was typed the last time, bracket form (CP437)
    std::string hint;       // why a card failed, or the national layout the PC types with
    bool skipped = false;
};

// "Lower", "Func1 + key", "Func2 + key", or "Card swipe".
std::string stepLevelText(const CheckStep& step);

class KeyCheck {
  public:
    // The floor of the pause that ends a key's keystrokes, and what is added to the waits of
    // its definition.
    static constexpr std::uint32_t kPauseMs = 300;

    explicit KeyCheck(const KeyboardSetup& setup);

    const std::vector<CheckStep>& steps() const { return steps_; }
    // The step whose keystrokes come next; nullopt when every step has a result or was skipped.
    std::optional<std::size_t> current() const { return current_; }
    // What was typed for the current step so far.
    const std::vector<std::uint16_t>& typing() const { return typing_; }

    // A keystroke from the keyboard (a key word or a shift pseudo-keystroke).
    void keystroke(std::uint16_t word, std::uint64_t nowMs);
    // When the keystrokes typed so far count as ended; nullopt when none wait.
    std::optional<std::uint64_t> deadline() const;
    // Judges the current step when its keystrokes have ended by `nowMs`; true when it did.
    bool expire(std::uint64_t nowMs);
    // The mouse picked a key: its first checked level comes next, or its next level when it
    // comes next already. False for a key with nothing to check.
    bool pick(int row, int column);
    // The current step ends without a result; the walk goes on.
    void skip();

    int passed() const;
    int failed() const;
    int total() const { return static_cast<int>(steps_.size()); }
    // "2 of 3 pass".
    std::string countText() const;
    // Every step passed.
    bool allPassed() const { return passed() == total(); }

  private:
    void judge(std::size_t at);
    void advance(std::size_t from);
    // The steps of one key: one per level it defines (that its keyboard type holds).
    void addKeySteps(const KeyboardSetup& setup, int row, int column);
    // The card swipe's step, last, where the stripe reader reads tracks.
    void addCardStep(const KeyboardSetup& setup);
    std::uint32_t allowedPause() const;

    KeyboardLanguage language_ = KeyboardLanguage::usa;
    std::vector<CheckStep> steps_;
    // Per key step, the codes its tokens have under the setup's language (for the layout hint).
    std::vector<std::vector<KeyCode>> codes_;
    std::optional<std::size_t> current_;
    std::vector<std::uint16_t> typing_;
    std::uint64_t lastKeyMs_ = 0;
};

}  // namespace talvo
