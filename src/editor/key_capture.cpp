#include "editor/key_capture.h"

#include "editor/captured_key.h"
#include "editor/missing_keys.h"
#include "keys/keystroke_names.h"

namespace talvo {
namespace {

// Shift, Ctrl and Alt in the first flag byte.
constexpr std::uint8_t kModifierBits = kShiftRight | kShiftLeft | kShiftCtrl | kShiftAlt;
// Left Ctrl and left Alt held, in the second flag byte.
constexpr std::uint8_t kLeftModifierBits = kShift2LeftCtrl | kShift2LeftAlt;
// Scroll Lock and Num Lock held, in the second flag byte.
constexpr std::uint8_t kLockKeyBits = kShift2ScrollLockDown | kShift2NumLockDown;
// How far the left-key bits of the second byte move up in a pseudo-keystroke (01h to 40h).
constexpr int kLeftKeyShift = 6;

std::uint16_t pseudoKeystroke(int bits) {
    return static_cast<std::uint16_t>(kShiftKeystroke | (bits & 0xFF));
}

std::uint8_t leftKeysAsPseudo(std::uint8_t second) {
    return static_cast<std::uint8_t>((second & kLeftModifierBits) << kLeftKeyShift);
}

// Where a lone press of a modifier or lock key shows: a bit newly set in the first flag byte
// (a modifier, either side) or in the second (a left modifier, a lock key).
enum class PressedIn { nothing, firstByte, secondByte };

}  // namespace

std::uint16_t KeyCapture::takeKey() {
    return translate(keyboard_.readKey());
}

std::uint16_t KeyCapture::translate(std::uint16_t word) {
    if (word == kModeSwitchSubstitute && needsSubstitutes(keyboard_)) {
        substituteScrollLock_ = !substituteScrollLock_;
        return kCapturedScrollLock;
    }
    return word;
}

bool KeyCapture::scrollLockState() {
    const bool state = (keyboard_.shiftFlags() & kShiftScrollLock) != 0;
    return state != substituteScrollLock_;
}

std::uint16_t KeyCapture::readEditorCode() {
    std::uint8_t prevFirst = keyboard_.shiftFlags() & kModifierBits;
    std::uint8_t prevSecond = keyboard_.extendedShiftFlags() & (kLeftModifierBits | kLockKeyBits);
    PressedIn kind = PressedIn::nothing;
    std::uint8_t first = 0, second = 0, pressedSecond = 0;
    if (keyboard_.keyWaiting()) return takeKey();
    for (;;) {
        first = keyboard_.shiftFlags() & kModifierBits;
        second = keyboard_.extendedShiftFlags() & (kLeftModifierBits | kLockKeyBits);
        // A press is a bit newly set; a release only moves the baseline, so that letting go
        // of one of two held modifiers detects the one still held on the next look, which
        // follows at once.
        const bool moved = first != prevFirst || second != prevSecond;
        if (first != prevFirst) {
            prevFirst = static_cast<std::uint8_t>(first & ~prevFirst);
            if (prevFirst) kind = PressedIn::firstByte;
        }
        if (second != prevSecond) {
            prevSecond = static_cast<std::uint8_t>(second & ~prevSecond);
            if (prevSecond) {
                kind = PressedIn::secondByte;
                pressedSecond = prevSecond;
            }
        }
        if (kind != PressedIn::nothing) break;
        if (moved) continue;
        if (keyboard_.waitForKey(kWaitForever)) return takeKey();
    }
    if (kind == PressedIn::secondByte && !(pressedSecond & kLeftModifierBits)) {
        return pseudoKeystroke(pressedSecond & kLockKeyBits);  // at once, not at the release
    }
    std::uint16_t code;
    std::uint8_t watched;
    if (kind == PressedIn::firstByte) {
        code = pseudoKeystroke(first | leftKeysAsPseudo(second));
        watched = kModifierBits;
    } else {
        code = pseudoKeystroke((pressedSecond & kLockKeyBits) | leftKeysAsPseudo(pressedSecond));
        watched = kLeftModifierBits;
    }
    // Each look takes only the input that woke the wait, so that a release is seen before
    // whatever is typed after it; a release already taken ends the wait at once.
    for (;;) {
        const std::uint8_t held =
            kind == PressedIn::firstByte ? keyboard_.shiftFlags() : keyboard_.extendedShiftFlags();
        if (!(held & watched)) return code;
        if (keyboard_.waitForKey(kWaitForever)) return takeKey();  // Alt held with F1 gives Alt-F1
    }
}

CapturedKey KeyCapture::readEditorKey(EditorMode mode, const KeypadQuestion& ask) {
    CapturedKey k;
    k.code = readEditorCode();
    k.name = nameCapturedKey(k.code, mode, ask);
    return k;
}

CapturedKey KeyCapture::takeEditorKey(std::uint16_t word, EditorMode mode,
                                      const KeypadQuestion& ask) {
    CapturedKey k;
    k.code = translate(word);
    k.name = nameCapturedKey(k.code, mode, ask);
    return k;
}

std::optional<std::uint16_t> KeyCapture::captureModifierKey() {
    for (;;) {
        const std::uint8_t first = keyboard_.shiftFlags();
        const std::uint8_t second = keyboard_.extendedShiftFlags();
        const std::uint8_t modifiers = first & kModifierBits;
        const std::uint8_t locks = second & kLockKeyBits;
        locksReported_ &= locks;  // a lock key let go counts again at its next press
        if (!modifiers) modifiersUsed_ = false;
        if (keyboard_.keyWaiting()) {
            modifiersUsed_ = modifiers != 0;
            return keyboard_.readKey();
        }
        if (modifiers && !modifiersUsed_) {
            const std::uint16_t code = pseudoKeystroke(modifiers | leftKeysAsPseudo(second));
            for (;;) {
                if (!(keyboard_.shiftFlags() & kModifierBits)) return code;
                if (keyboard_.waitForKey(kWaitForever)) {
                    modifiersUsed_ = true;
                    return keyboard_.readKey();
                }
            }
        }
        const auto pressed = static_cast<std::uint8_t>(locks & ~locksReported_);
        locksReported_ = locks;
        if (pressed) return pseudoKeystroke(pressed);
        // The look for a keystroke took a change of the flags (a press that gives none): it is
        // looked at now, not when the next input comes.
        if (keyboard_.shiftFlags() == first && keyboard_.extendedShiftFlags() == second)
            return std::nullopt;
    }
}

}  // namespace talvo
