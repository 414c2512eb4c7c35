/*
 * Turns a key and its modifiers into a BIOS key word, whichever way the key was reported: by name,
 * by character, by a terminal's keypad code or by a Linux key code. Constant tables hold the
 * irregular words, and the functions pick a column or join a scan code with a character. Keypad
 * lookups return a table row, which keypadKeyCode then resolves with Num Lock and Shift.
 * evdevKeyWord tries the named keys, the keypad and the character keys in that order, and ends in
 * the same functions as the other routes, so a key gets the same word from each source.
 */
#include "platform/key_words.h"

#include <linux/input-event-codes.h>

#include <array>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/kitty_keys.h"

namespace talvo {
namespace {

// One word for each modifier state, with no entry for combinations; namedKeyCode decides which
// modifier wins. A zero means the key has no word in that state, as for Alt with keypad 5.
struct NamedRow {
    std::uint16_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey.
constexpr NamedRow kNamed[] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4C00, 0x4C00, 0x8F00, 0x0000},  // keypad 5 without Num Lock
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
    {0xE00D, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
};
// Catches a missing or surplus row, but not two rows swapped: their order must be kept by hand. It
// relies on padEnter being the last NamedKey.
static_assert(std::size(kNamed) == static_cast<std::size_t>(NamedKey::padEnter) + 1);

// Ctrl with the punctuation keys that have a control character.
struct CtrlChar {
    // Both characters of the key lead to one word, so Shift makes no difference under Ctrl.
    char key, shifted;
    std::uint16_t word;
};
// The low byte is the control character, such as 1Bh for Ctrl-[. For Ctrl-2 that is NUL, so only
// scan code 03h marks the key; Ctrl-Space keeps the plain blank.
constexpr CtrlChar kCtrlChars[] = {
    {' ', ' ', 0x3920}, {'2', '@', 0x0300},  {'6', '^', 0x071E}, {'-', '_', 0x0C1F},
    {'[', '{', 0x1A1B}, {'\\', '|', 0x2B1C}, {']', '}', 0x1B1D},
};

using K = NamedKey;
namespace kt = kitty;

// The numeric keypad, each key once.
constexpr PadKey kKeypad[] = {
    {K::ins, '0', 'p', 0, kt::kKp0 + 0, KEY_KP0},
    {K::end, '1', 'q', 0, kt::kKp0 + 1, KEY_KP1},
    {K::down, '2', 'r', 0, kt::kKp0 + 2, KEY_KP2},
    {K::pgDn, '3', 's', 0, kt::kKp0 + 3, KEY_KP3},
    {K::left, '4', 't', 0, kt::kKp0 + 4, KEY_KP4},
    {K::center, '5', 'u', 0, kt::kKp0 + 5, KEY_KP5},
    {K::right, '6', 'v', 0, kt::kKp0 + 6, KEY_KP6},
    {K::home, '7', 'w', 0, kt::kKp0 + 7, KEY_KP7},
    {K::up, '8', 'x', 0, kt::kKp0 + 8, KEY_KP8},
    {K::pgUp, '9', 'y', 0, kt::kKp0 + 9, KEY_KP9},
    {K::del, '.', 'n', 0, kt::kKpDecimal, KEY_KPDOT},
    {K::padSlash, 0, 'o', 'Q', kt::kKpDivide, KEY_KPSLASH},
    {K::padStar, 0, 'j', 'R', kt::kKpMultiply, KEY_KPASTERISK},
    {K::padMinus, 0, 'm', 'S', kt::kKpSubtract, KEY_KPMINUS},
    {K::padPlus, 0, 'k', 'l', kt::kKpAdd, KEY_KPPLUS},
    {K::padEnter, 0, 'M', 0, kt::kKpEnter, KEY_KPENTER},
    // The kitty protocol's names for the digit keys without Num Lock.
    {K::left, 0, 0, 0, kt::kKpLeft, 0},
    {K::right, 0, 0, 0, kt::kKpRight, 0},
    {K::up, 0, 0, 0, kt::kKpUp, 0},
    {K::down, 0, 0, 0, kt::kKpDown, 0},
    {K::pgUp, 0, 0, 0, kt::kKpPageUp, 0},
    {K::pgDn, 0, 0, 0, kt::kKpPageDown, 0},
    {K::home, 0, 0, 0, kt::kKpHome, 0},
    {K::end, 0, 0, 0, kt::kKpEnd, 0},
    {K::ins, 0, 0, 0, kt::kKpInsert, 0},
    {K::del, 0, 0, 0, kt::kKpDelete, 0},
    {K::center, 0, 0, 0, kt::kKpBegin, 0},
};
// Scan codes 47h to 53h, the keypad digit keys and the two operators among them.
constexpr std::uint8_t kFirstPadScan = 0x47;
constexpr std::uint8_t kLastPadScan = 0x53;
// Indexed by scan code minus 47h, so 4Bh is entry 4, the '4'. The 13 characters must match the
// range from first to last scan code.
constexpr std::string_view kPadScanChars = "789-456+1230.";

// Linux key codes of the named keys.
struct EvdevNamed {
    // Keypad keys are left out because their word also depends on Num Lock; evdevKeyWord finds
    // them through kKeypad.
    std::uint16_t code;
    NamedKey key;
};
constexpr EvdevNamed kEvdevNamed[] = {
    {KEY_ESC, K::esc},     {KEY_BACKSPACE, K::backspace},
    {KEY_TAB, K::tab},     {KEY_ENTER, K::enter},
    {KEY_F1, K::f1},       {KEY_F2, K::f2},
    {KEY_F3, K::f3},       {KEY_F4, K::f4},
    {KEY_F5, K::f5},       {KEY_F6, K::f6},
    {KEY_F7, K::f7},       {KEY_F8, K::f8},
    {KEY_F9, K::f9},       {KEY_F10, K::f10},
    {KEY_F11, K::f11},     {KEY_F12, K::f12},
    {KEY_HOME, K::home},   {KEY_UP, K::up},
    {KEY_PAGEUP, K::pgUp}, {KEY_LEFT, K::left},
    {KEY_RIGHT, K::right}, {KEY_END, K::end},
    {KEY_DOWN, K::down},   {KEY_PAGEDOWN, K::pgDn},
    {KEY_INSERT, K::ins},  {KEY_DELETE, K::del},
};

// Runs of Linux key codes that type characters on a US keyboard, without and with Shift.
struct EvdevChars {
    // The same index in both strings is the same key, so they must have equal length.
    std::uint16_t first;
    std::string_view normal, shifted;
};
constexpr EvdevChars kEvdevChars[] = {
    {KEY_1, "1234567890-=", "!@#$%^&*()_+"},  {KEY_Q, "qwertyuiop[]", "QWERTYUIOP{}"},
    {KEY_A, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, {KEY_BACKSLASH, "\\", "|"},
    {KEY_Z, "zxcvbnm,./", "ZXCVBNM<>?"},      {KEY_SPACE, " ", " "},
};
// evdevKeyWord uses a code's distance from the run's first code as the string index, which works
// only while these Linux codes are consecutive.
static_assert(KEY_EQUAL == KEY_1 + 11 && KEY_RIGHTBRACE == KEY_Q + 11 && KEY_GRAVE == KEY_A + 11 &&
              KEY_SLASH == KEY_Z + 9);

constexpr std::uint16_t word(std::uint16_t scan, unsigned char ch) {
    return static_cast<std::uint16_t>((scan << 8) | ch);
}

}  // namespace

// n counts from 0, so 0 is F1 and 11 is F12. It is not checked: the caller must keep it in that
// range.
NamedKey functionKey(int n) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n);
}

// Alt wins over Ctrl and Ctrl over Shift: Ctrl-Shift-F1 gives 5E00h, the Ctrl word.
std::uint16_t namedKeyCode(NamedKey key, std::uint8_t mods) {
    const NamedRow& r = kNamed[static_cast<int>(key)];
    if (mods & kModAlt) return r.alt;
    if (mods & kModCtrl) return r.ctrl;
    if (mods & kModShift) return r.shift;
    return r.plain;
}

// Uses the US layout: '1' gives '!'. A character that is already shifted, or that no run holds,
// comes back unchanged.
char shiftedAscii(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    for (const EvdevChars& run : kEvdevChars) {
        const std::size_t at = run.normal.find(c);
        if (at != std::string_view::npos) return run.shifted[at];
    }
    return c;
}

std::uint16_t charKeyCode(unsigned char ch, std::uint8_t mods) {
    const std::uint8_t scan = ch < 128 ? scanCodeOf(static_cast<char>(ch)) : 0;
    if (mods & kModAlt) {
        // These cases must come before the general scan-code rule, which would make Alt-minus
        // 0C00h instead of 8200h.
        if (ch == ' ') return kbAltSpace;
        if (ch >= '0' && ch <= '9') return altKeyCode(static_cast<char>(ch));
        if (ch == '-' || ch == '_') return kbAltMinus;
        if (ch == '=' || ch == '+') return kbAltEqual;
        if (scan != 0) return word(scan, 0);
        return ch;  // a national character: no Alt form
    }
    if (mods & kModCtrl) {
        // Either case gives the same control code: 'c' and 'C' both become 2E03h.
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
        if (ch >= 'A' && ch <= 'Z') return word(scan, static_cast<unsigned char>(ch - 'A' + 1));
        for (const CtrlChar& c : kCtrlChars)
            if (ch == static_cast<unsigned char>(c.key) ||
                ch == static_cast<unsigned char>(c.shifted))
                return c.word;
        // Ctrl with a character that has no control code, such as ';', yields no word.
        return 0;
    }
    // The case stays in the low byte: 'a' is 1E61h, 'A' is 1E41h. A character above 7Fh gets scan
    // code 0.
    return word(scan, ch);
}

// On the Linux console a key that has a console letter answers to that letter alone: 'S' is keypad
// minus there and 'm' finds nothing. Keys without one keep the common letter. The result points
// into the constant table, so the caller must not free it.
const PadKey* keypadKeyBySs3(char final, bool linuxConsole) {
    for (const PadKey& k : kKeypad) {
        if (linuxConsole && k.ss3Console != 0) {
            if (k.ss3Console == final) return &k;
        } else if (k.ss3 != 0 && k.ss3 == final) {
            return &k;
        }
    }
    // The VT220 keypad's comma key sits where the PC keypad has its plus.
    if (final == 'l') return keypadKeyBySs3('k', false);
    return nullptr;
}

// The rows for keys reported without Num Lock have no digit, so keypadKeyCode gives their function
// word whatever numLock says.
const PadKey* keypadKeyByKitty(std::uint32_t number) {
    for (const PadKey& k : kKeypad)
        if (k.kitty == number) return &k;
    return nullptr;
}

// Rows without a Linux code hold 0; the test for it keeps code 0 from matching the first of them.
const PadKey* keypadKeyByEvdev(std::uint16_t code) {
    for (const PadKey& k : kKeypad)
        if (k.evdev != 0 && k.evdev == code) return &k;
    return nullptr;
}

// Shift and Num Lock cancel each other. With Num Lock on, key 7 gives 4737h, with Shift 4700h, and
// with Ctrl 7700h. Operator keys have no digit and ignore Num Lock.
std::uint16_t keypadKeyCode(const PadKey& key, std::uint8_t mods, bool numLock) {
    const bool shift = (mods & kModShift) != 0;
    if (key.digit != 0 && !(mods & (kModCtrl | kModAlt)) && numLock != shift)
        return word(static_cast<std::uint16_t>(namedKeyCode(key.key, 0) >> 8),
                    static_cast<unsigned char>(key.digit));
    // Shift inverts Num Lock only: the function key then comes as without Shift.
    return namedKeyCode(key.key,
                        key.digit != 0 ? static_cast<std::uint8_t>(mods & ~kModShift) : mods);
}

// Corrects only the low byte of a word already made: 4700h becomes 4737h with Num Lock on, and the
// reverse with it off. The grey Home key has the word 4700h too, so the caller must know that the
// key is on the keypad.
std::uint16_t keypadWordForNumLock(std::uint16_t w, bool numLock) {
    const auto scan = static_cast<std::uint8_t>(w >> 8);
    if (scan < kFirstPadScan || scan > kLastPadScan) return w;
    const char digit = kPadScanChars[scan - kFirstPadScan];
    // The operators do not depend on Num Lock. Without this test, turning it off would change
    // keypad minus 4A2Dh into 4A00h, its Alt form.
    if (digit == '-' || digit == '+') return w;
    const auto ch = static_cast<unsigned char>(w & 0xFF);
    if (numLock && ch == 0) return word(scan, static_cast<unsigned char>(digit));
    if (!numLock && ch == static_cast<unsigned char>(digit)) return word(scan, 0);
    return w;
}

// nullopt means that no table knows the code, or that a character key has no word with these
// modifiers.
std::optional<std::uint16_t> evdevKeyWord(std::uint16_t code, std::uint8_t mods, bool numLock,
                                          bool capsLock) {
    for (const EvdevNamed& n : kEvdevNamed)
        if (n.code == code) return namedKeyCode(n.key, mods);
    if (const PadKey* k = keypadKeyByEvdev(code)) return keypadKeyCode(*k, mods, numLock);
    for (const EvdevChars& run : kEvdevChars) {
        if (code < run.first || code >= run.first + run.normal.size()) continue;
        const std::size_t at = code - run.first;
        const char normal = run.normal[at];
        const bool letter = normal >= 'a' && normal <= 'z';
        // Caps Lock inverts Shift for letters only: Shift-Q with Caps Lock on types 'q' (1071h),
        // while Shift-1 still types '!'.
        const bool shifted = ((mods & kModShift) != 0) != (letter && capsLock);
        const char ch = shifted ? run.shifted[at] : normal;
        const std::uint16_t w = charKeyCode(static_cast<unsigned char>(ch), mods);
        // charKeyCode reports a missing word as 0; callers here get nullopt instead, for example
        // for Ctrl with the ';' key.
        if (w == 0) return std::nullopt;
        return w;
    }
    return std::nullopt;
}

}  // namespace talvo
