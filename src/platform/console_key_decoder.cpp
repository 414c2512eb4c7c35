#include "platform/console_key_decoder.h"

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/key_words.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

bool isShiftKey(std::uint16_t v) {
    return v == vk::kShift || v == vk::kLeftShift || v == vk::kRightShift;
}
bool isCtrlKey(std::uint16_t v) {
    return v == vk::kControl || v == vk::kLeftControl || v == vk::kRightControl;
}
bool isAltKey(std::uint16_t v) {
    return v == vk::kMenu || v == vk::kLeftMenu || v == vk::kRightMenu;
}
bool isLockKey(std::uint16_t v) {
    return v == vk::kCapital || v == vk::kNumLock || v == vk::kScroll;
}
// The Windows and menu keys: no key of a PC keyboard of the time.
bool isSystemKey(std::uint16_t v) {
    return v == vk::kLeftWin || v == vk::kRightWin || v == vk::kApps;
}

// The keypad keys that have no enhanced twin's flag: keypad * and 7 to '.' (scan codes 37h and
// 47h to 53h). For these, and for the whole main block, a Linux key code is the scan code.
bool isKeypadScan(std::uint16_t scan) {
    return scan == 0x37 || (scan >= 0x47 && scan <= 0x53);
}

// The grey keys by their virtual key; nullptr for another key.
const NamedKey* greyKey(std::uint16_t v) {
    static constexpr NamedKey kGrey[] = {NamedKey::pgUp,  NamedKey::pgDn, NamedKey::end,
                                         NamedKey::home,  NamedKey::left, NamedKey::up,
                                         NamedKey::right, NamedKey::down};
    static constexpr NamedKey kIns = NamedKey::ins, kDel = NamedKey::del;
    if (v >= vk::kPrior && v <= vk::kDown) return &kGrey[v - vk::kPrior];
    if (v == vk::kInsert) return &kIns;
    if (v == vk::kDelete) return &kDel;
    return nullptr;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

void ConsoleKeyDecoder::trackModifiers(const ConsoleKeyEvent& e) {
    const std::uint32_t state = e.controlKeyState;
    const std::uint16_t v = e.virtualKey;
    const bool enhanced = (state & kConsoleEnhanced) != 0;
    // A modifier's own event tells whether that key is down; the state tells the others.
    if (isShiftKey(v)) {
        const bool right = v == vk::kRightShift || (v == vk::kShift && e.scanCode == 0x36);
        (right ? rightShift_ : leftShift_) = e.keyDown;
    } else if (!(state & kConsoleShift)) {
        leftShift_ = rightShift_ = false;
    } else if (!leftShift_ && !rightShift_) {
        leftShift_ = true;  // held since before the program saw it: taken for the left one
    }
    bool leftCtrl = (state & kConsoleLeftCtrl) != 0, rightCtrl = (state & kConsoleRightCtrl) != 0;
    bool leftAlt = (state & kConsoleLeftAlt) != 0, rightAlt = (state & kConsoleRightAlt) != 0;
    if (isCtrlKey(v)) {
        const bool right = v == vk::kRightControl || (v == vk::kControl && enhanced);
        (right ? rightCtrl : leftCtrl) = e.keyDown;
    } else if (isAltKey(v)) {
        const bool right = v == vk::kRightMenu || (v == vk::kMenu && enhanced);
        (right ? rightAlt : leftAlt) = e.keyDown;
    }
    flags_ = static_cast<std::uint8_t>(
        (flags_ & kShiftInsert) | (rightShift_ ? kShiftRight : 0) | (leftShift_ ? kShiftLeft : 0) |
        (leftCtrl || rightCtrl ? kShiftCtrl : 0) | (leftAlt || rightAlt ? kShiftAlt : 0) |
        ((state & kConsoleScrollLock) ? kShiftScrollLock : 0) |
        ((state & kConsoleNumLock) ? kShiftNumLock : 0) |
        ((state & kConsoleCapsLock) ? kShiftCapsLock : 0));
    std::uint8_t locksDown =
        flags2_ & (kShift2ScrollLockDown | kShift2NumLockDown | kShift2CapsLockDown);
    const auto lockDown = [&](std::uint16_t key, std::uint8_t bit) {
        if (v != key) return;
        locksDown = static_cast<std::uint8_t>(e.keyDown ? (locksDown | bit) : (locksDown & ~bit));
    };
    lockDown(vk::kScroll, kShift2ScrollLockDown);
    lockDown(vk::kNumLock, kShift2NumLockDown);
    lockDown(vk::kCapital, kShift2CapsLockDown);
    flags2_ = static_cast<std::uint8_t>(locksDown | (leftCtrl ? kShift2LeftCtrl : 0) |
                                        (leftAlt ? kShift2LeftAlt : 0));
}

std::uint16_t ConsoleKeyDecoder::characterWord(const ConsoleKeyEvent& e, std::uint8_t mods) {
    const std::uint32_t state = e.controlKeyState;
    // AltGr is the right Alt with a left Ctrl the system adds; with it a key types a character.
    const bool altGr = (state & kConsoleRightAlt) && (state & kConsoleLeftCtrl) &&
                       e.character >= 0x20 && !isHighSurrogate(e.character);
    if ((mods & (kModCtrl | kModAlt)) && !altGr) {
        // With Ctrl or Alt a key gives the word of its place on a US keyboard, as the BIOS does.
        const bool numLock = (state & kConsoleNumLock) != 0;
        const bool capsLock = (state & kConsoleCapsLock) != 0;
        if (e.scanCode != 0) {
            if (auto w = evdevKeyWord(e.scanCode, mods, numLock, capsLock)) return *w;
        }
        // A key sent without its scan code (by another program) is known by its virtual key.
        if (e.virtualKey >= 'A' && e.virtualKey <= 'Z')
            return charKeyCode(static_cast<unsigned char>(e.virtualKey - 'A' + 'a'), mods);
        if (e.virtualKey >= '0' && e.virtualKey <= '9')
            return charKeyCode(static_cast<unsigned char>(e.virtualKey), mods);
        return 0;
    }
    char32_t ch = e.character;
    if (isHighSurrogate(e.character)) {
        if (e.keyDown) highSurrogate_ = e.character;
        return 0;
    }
    if (isLowSurrogate(e.character)) {
        if (!highSurrogate_) return 0;
        ch = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
             (static_cast<char32_t>(e.character) - 0xDC00);
        if (e.keyDown) highSurrogate_ = 0;
    }
    if (ch < 0x20) return 0;  // a dead key, or a key that types nothing
    const auto b = cp437::fromUnicode(ch);
    if (!b) return 0;  // a character code page 437 cannot hold is dropped
    return charKeyCode(*b, altGr ? 0 : static_cast<std::uint8_t>(mods & kModShift));
}

std::uint16_t ConsoleKeyDecoder::keyWord(const ConsoleKeyEvent& e, std::uint8_t mods,
                                         bool& keypad) {
    const std::uint16_t v = e.virtualKey;
    const bool enhanced = (e.controlKeyState & kConsoleEnhanced) != 0;
    if (v >= vk::kF1 && v < vk::kF1 + 12) return namedKeyCode(functionKey(v - vk::kF1), mods);
    switch (v) {
        case vk::kEscape:
            return namedKeyCode(NamedKey::esc, mods);
        case vk::kTab:
            return namedKeyCode(NamedKey::tab, mods);
        case vk::kBack:
            return namedKeyCode(NamedKey::backspace, mods);
        case vk::kReturn:
            keypad = enhanced;
            return namedKeyCode(enhanced ? NamedKey::padEnter : NamedKey::enter, mods);
        case vk::kDivide:
            if (!enhanced) break;
            keypad = true;
            return namedKeyCode(NamedKey::padSlash, mods);
        default:
            break;
    }
    if (!enhanced && isKeypadScan(e.scanCode)) {
        if (const PadKey* key = keypadKeyByEvdev(e.scanCode)) {
            keypad = true;
            // The console reports the form the key takes (VK_NUMPAD7 or VK_HOME), Num Lock and
            // Shift already applied.
            const bool digitForm =
                (v >= vk::kNumpad0 && v <= vk::kNumpad0 + 9) || v == vk::kDecimal;
            if (key->digit != 0 && (mods & kModAlt) && e.keyDown) altWithKeypad_ = true;
            return keypadKeyCode(*key, static_cast<std::uint8_t>(mods & ~kModShift), digitForm);
        }
    }
    if (const NamedKey* grey = greyKey(v)) return namedKeyCode(*grey, mods);
    return characterWord(e, mods);
}

void ConsoleKeyDecoder::push(std::vector<InputEvent>& out, std::uint16_t code, std::uint8_t mods,
                             bool keypad, bool modifierKey, KeyAction action) {
    InputEvent e;
    e.kind = InputKind::key;
    e.key.code = code;
    e.key.action = action;
    e.key.modifiers = mods;
    e.key.keypad = keypad;
    e.key.modifierKey = modifierKey;
    e.shiftFlags = flags_;
    e.shiftFlags2 = flags2_;
    out.push_back(e);
    if (code == kbIns && action == KeyAction::press) flags_ ^= kShiftInsert;
}

void ConsoleKeyDecoder::decode(const ConsoleKeyEvent& event, std::vector<InputEvent>& out) {
    trackModifiers(event);
    const std::uint16_t v = event.virtualKey;
    const std::uint8_t mods = static_cast<std::uint8_t>(
        ((flags_ & (kShiftLeft | kShiftRight)) ? kModShift : 0) |
        ((flags_ & kShiftCtrl) ? kModCtrl : 0) | ((flags_ & kShiftAlt) ? kModAlt : 0));
    const std::size_t slot = v & 0xFF;
    const KeyAction action = !event.keyDown ? KeyAction::release
                             : down_[slot]  ? KeyAction::repeat
                                            : KeyAction::press;
    down_[slot] = event.keyDown;

    if (isShiftKey(v) || isCtrlKey(v) || isAltKey(v) || isLockKey(v) || isSystemKey(v)) {
        push(out, 0, mods, false, true, action);
        if (!isAltKey(v) || action == KeyAction::repeat) return;
        // The character the console composes from Alt with keypad digits (or a character it
        // types for a paste) comes with Alt's release.
        if (!event.keyDown && !altWithKeypad_ && event.character >= 0x20) {
            if (const auto b = cp437::fromUnicode(event.character))
                push(out, charKeyCode(*b, 0), 0, false, false, KeyAction::press);
        }
        altWithKeypad_ = false;
        return;
    }
    if (v == vk::kPause || v == vk::kSnapshot) {
        push(out, 0, mods, false, false, action);  // no keystroke
        return;
    }
    bool keypad = false;
    const std::uint16_t code = keyWord(event, mods, keypad);
    if (code == 0) return;
    if (action == KeyAction::release) {
        push(out, code, mods, keypad, false, action);
        return;
    }
    const int count = event.repeatCount == 0 ? 1 : event.repeatCount;
    for (int i = 0; i < count; ++i)
        push(out, code, mods, keypad, false, i == 0 ? action : KeyAction::repeat);
}

}  // namespace talvo
