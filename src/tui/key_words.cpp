// Key words of named keys and typed characters, with Shift, Ctrl and Alt, as the PC BIOS of an
// enhanced keyboard delivers them.
#include "tui/input_decoder.h"
#include "tui/key_codes.h"

namespace talvo::tui {
namespace {

// The words of one key, one per modifier state. Rows stand in the order of NamedKey, since
// namedKeyCode uses the enum value as the index: a key added to one must be added at the same
// place in the other. A 0 means no word, as for center with Alt.
struct Row {
    std::uint16_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey.
constexpr Row kNamed[] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x4700, 0x4700, 0x7700, 0x9700}, {0x4800, 0x4800, 0x8D00, 0x9800},
    {0x4900, 0x4900, 0x8400, 0x9900}, {0x4B00, 0x4B00, 0x7300, 0x9B00},
    {0x4C00, 0x4C00, 0x8F00, 0x0000}, {0x4D00, 0x4D00, 0x7400, 0x9D00},
    {0x4F00, 0x4F00, 0x7500, 0x9F00}, {0x5000, 0x5000, 0x9100, 0xA000},
    {0x5100, 0x5100, 0x7600, 0xA100}, {0x5200, 0x5200, 0x9200, 0xA200},
    {0x5300, 0x5300, 0x9300, 0xA300}, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {0x011B, 0x011B, 0x011B, 0x0100}, {0x0F09, 0x0F00, 0x9400, 0xA500},
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, {0x372A, 0x372A, 0x9600, 0x3700},
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}, {0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {0xE02F, 0xE02F, 0x9500, 0xA400}, {0xE00D, 0xE00D, 0xE00A, 0xA600},
};

}  // namespace

std::uint16_t namedKeyCode(NamedKey key, std::uint8_t mods) {
    const Row& r = kNamed[static_cast<int>(key)];
    // Alt outranks Ctrl and Ctrl outranks Shift, so f1 with Ctrl and Shift gives 0x5E00.
    if (mods & kModAlt) return r.alt;
    if (mods & kModCtrl) return r.ctrl;
    if (mods & kModShift) return r.shift;
    return r.plain;
}

std::uint16_t charKeyCode(unsigned char ch, std::uint8_t mods) {
    // Characters from 128 up get scan code 0, which the branches below rely on.
    const std::uint8_t scan = ch < 128 ? scanCodeOf(static_cast<char>(ch)) : 0;
    // Space, digits and the two punctuation keys have words of their own, so they must be tested
    // before the general rule of scan code with a zero low byte.
    if (mods & kModAlt) {
        if (ch == ' ') return 0x3920;
        if (ch >= '0' && ch <= '9') return altKeyCode(static_cast<char>(ch));
        if (ch == '-' || ch == '_') return 0x8200;
        if (ch == '=' || ch == '+') return 0x8300;
        if (scan != 0) return static_cast<std::uint16_t>(scan << 8);
        return ch;  // a national character: no Alt form
    }
    if (mods & kModCtrl) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 32);
        // Ctrl+c is folded to C, and its low byte becomes 'C' - 'A' + 1 = 3.
        if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint16_t>((scan << 8) | (ch - 'A' + 1));
        // Both characters of a key share a case, so Shift makes no difference.
        switch (ch) {
            case ' ':
                return 0x3920;
            case '2':
            case '@':
                return 0x0300;
            case '6':
            case '^':
                return 0x071E;
            case '-':
            case '_':
                return 0x0C1F;
            case '[':
            case '{':
                return 0x1A1B;
            case '\\':
            case '|':
                return 0x2B1C;
            case ']':
            case '}':
                return 0x1B1D;
            default:
                return 0;
        }
    }
    // Shift needs no test, because ch is already the shifted character.
    return static_cast<std::uint16_t>((scan << 8) | ch);
}

}  // namespace talvo::tui
