/*
 * Turns key presses and terminal bytes into BIOS keystroke words by way of one US layout table
 * indexed by scan code. A scan code is looked up directly and its modifiers pick the character
 * half of the word; a byte is searched for in the same table, and the index where it is found
 * becomes the scan half. Both ways give nullopt where the table holds no character, and neither
 * keeps state between calls.
 */
#include "platform/pc_key_words.h"

#include <array>

namespace talvo {
namespace {

struct Chars {
    char normal;
    char shifted;
};

// Scan codes 00h to 39h of the US layout: the character without and with Shift.
constexpr std::array<Chars, 0x3A> kMain = {{
    {0, 0},     {27, 27},    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},  {'5', '%'},
    {'6', '^'}, {'7', '&'},  {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'},  {'=', '+'},
    {8, 8},     {9, 0},      {'q', 'Q'}, {'w', 'W'}, {'e', 'E'}, {'r', 'R'},  {'t', 'T'},
    {'y', 'Y'}, {'u', 'U'},  {'i', 'I'}, {'o', 'O'}, {'p', 'P'}, {'[', '{'},  {']', '}'},
    {13, 13},   {0, 0},      {'a', 'A'}, {'s', 'S'}, {'d', 'D'}, {'f', 'F'},  {'g', 'G'},
    {'h', 'H'}, {'j', 'J'},  {'k', 'K'}, {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'`', '~'},
    {0, 0},     {'\\', '|'}, {'z', 'Z'}, {'x', 'X'}, {'c', 'C'}, {'v', 'V'},  {'b', 'B'},
    {'n', 'N'}, {'m', 'M'},  {',', '<'}, {'.', '>'}, {'/', '?'}, {0, 0},      {'*', '*'},
    {0, 0},     {' ', ' '},
}};

// Keypad 47h to 53h with Num Lock on.
constexpr char kPad[] = "789-456+1230.";

constexpr std::uint16_t word(std::uint16_t scan, std::uint8_t ch) {
    return static_cast<std::uint16_t>((scan << 8) | ch);
}

// Indexes the table unchecked, so the scan code must be below 3Ah.
bool isLetterScan(std::uint16_t scan) {
    const char c = kMain[scan].normal;
    return c >= 'a' && c <= 'z';
}

}  // namespace

std::optional<std::uint16_t> keyWordForScan(std::uint16_t scan, const KeyModifiers& m) {
    switch (scan) {
        case 0x1D:  // Ctrl
        case 0x2A:  // left Shift
        case 0x36:  // right Shift
        case 0x38:  // Alt
        case 0x3A:  // Caps Lock
        case 0x45:  // Num Lock
        case 0x46:  // Scroll Lock
            return std::nullopt;
        case 0x57:  // F11
            return word(0x85, 0);
        case 0x58:  // F12
            return word(0x86, 0);
        case 0x60:  // keypad Enter
            return word(0x1C, 13);
        case 0x62:  // keypad /
            return word(0x35, '/');
        case 0x66:  // Home
            return word(0x47, 0);
        case 0x67:  // Up
            return word(0x48, 0);
        case 0x68:  // PgUp
            return word(0x49, 0);
        case 0x69:  // Left
            return word(0x4B, 0);
        case 0x6A:  // Right
            return word(0x4D, 0);
        case 0x6B:  // End
            return word(0x4F, 0);
        case 0x6C:  // Down
            return word(0x50, 0);
        case 0x6D:  // PgDn
            return word(0x51, 0);
        case 0x6E:  // Ins
            return word(0x52, 0);
        case 0x6F:  // Del
            return word(0x53, 0);
        default:
            break;
    }
    if (scan >= 0x3B && scan <= 0x44) return word(scan, 0);  // F1 to F10
    if (scan >= 0x47 && scan <= 0x53) {
        const char c = kPad[scan - 0x47];
        const bool digitKey = c != '-' && c != '+';
        // Shift inverts Num Lock, so equal states mean the cursor form: 47h gives 4737h with Num
        // Lock alone, 4700h with both or neither.
        if (digitKey && (m.numLock == m.shift)) return word(scan, 0);
        return word(scan, static_cast<std::uint8_t>(c));
    }
    if (scan >= kMain.size()) return std::nullopt;
    const Chars c = kMain[scan];
    if (c.normal == 0) return std::nullopt;
    if (m.alt) return word(scan, 0);
    if (m.ctrl) {
        // Ctrl numbers the letters from 1: Ctrl-C, scan 2Eh, gives 2E03h.
        if (isLetterScan(scan)) return word(scan, static_cast<std::uint8_t>(c.normal - 'a' + 1));
        return word(scan, 0);
    }
    bool shifted = m.shift;
    // Caps Lock swaps the case of letters only, so with Shift it gives lower case again, while
    // Shift-1 stays '!'.
    if (m.capsLock && isLetterScan(scan)) shifted = !shifted;
    return word(scan, static_cast<std::uint8_t>(shifted ? c.shifted : c.normal));
}

std::optional<std::uint16_t> keyWordForAscii(std::uint8_t ch) {
    if (ch == 0x7F) return word(0x0E, 8);
    if (ch == '\n') return word(0x1C, 13);
    // Control bytes are taken as Ctrl with a letter (3 gives 2E03h), except 8, 9 and 13, which the
    // table search below finds as Backspace, Tab and Enter.
    if (ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 13) {
        for (std::uint16_t s = 0; s < kMain.size(); ++s) {
            if (isLetterScan(s) && kMain[s].normal - 'a' + 1 == ch) return word(s, ch);
        }
    }
    // The lowest scan code wins where a character occurs twice: '*' gives 092Ah from the 8 key,
    // not 37h.
    for (std::uint16_t s = 1; s < kMain.size(); ++s) {
        if (kMain[s].normal == static_cast<char>(ch) || kMain[s].shifted == static_cast<char>(ch))
            return word(s, ch);
    }
    return std::nullopt;
}

}  // namespace talvo
