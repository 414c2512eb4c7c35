/*
 * Turns definition texts and options into the bytes the memory images hold. A TokenCoder made from
 * the setup supplies token codes, and plainKeyCode() uses it for keys that need no macro block.
 * The pad table starts from emptyPadTable() and is filled by one notePadKey() call per key.
 */
#include "link/image_common.h"

#include <string>

#include "core/strings.h"
#include "keys/definition_text.h"

namespace talvo {
namespace {

// Tokens are delimited by F9h on both sides. This prefix is five characters long, which the
// positions in notePadKey() rely on.
const std::string kPadPrefix = "\xF9Pad ";
const std::string kEnterGlyph = "\x11\xC4\xD9";
const std::string kPadEnterToken = kPadPrefix + kEnterGlyph + "\xF9";
const std::string kEnterGlyphToken = keyToken(kEnterGlyph);
const std::string kEscToken = keyToken("Esc");

}  // namespace

TokenCoder::TokenCoder(const KeyboardSetup& setup)
    : language(setup.options.language), keyDelay(numericOption(setup.options.keyDelayTime)) {}

// Cached codes belong to the language at their first lookup, so `language` must not change once
// the coder is in use.
KeyCode TokenCoder::code(std::string_view token) const {
    if (token.size() != 1) return nameToKeyCode(token, language);
    // Unsigned, because characters from 80h up could otherwise give a negative index.
    const auto c = static_cast<unsigned char>(token[0]);
    if (!known_.test(c)) {
        single_[c] = nameToKeyCode(token, language);
        known_.set(c);
    }
    return single_[c];
}

std::uint8_t numericOption(std::string_view text) {
    // Values above 255 wrap: "300" gives 44.
    return static_cast<std::uint8_t>(toNumber(text) & 0xFF);
}

PadTable emptyPadTable() {
    PadTable p;
    p.fill(0xFF);
    return p;
}

void notePadKey(PadTable& pad, std::string_view lower, std::uint8_t matrix) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The high bit tells a keypad key from a main one: matrix number 12h is stored as 92h for
    // keypad 7, but as 12h for a plain 7, both in pad[7].
    const auto keypad = static_cast<std::uint8_t>(matrix | 0x80);
    if (lower.size() == 7 && lower.substr(0, 5) == kPadPrefix && isDigit(lower[5]) &&
        lower[6] == '\xF9') {
        pad[static_cast<std::size_t>(lower[5] - '0')] = keypad;
    } else if (lower == kPadEnterToken) {
        pad[10] = keypad;
    } else if (lower.size() == 3 && lower[0] == '\xF9' && isDigit(lower[1]) && lower[2] == '\xF9') {
        pad[static_cast<std::size_t>(lower[1] - '0')] = matrix;
    } else if (lower == kEscToken) {
        pad[11] = matrix;
    } else if (lower == kEnterGlyphToken) {
        pad[10] = matrix;
    }
}

std::uint8_t optionFlags(const KeyboardSetup& setup) {
    // A type number of 4 gives 80h + 10h = 90h, and 93h with both options on.
    unsigned f = 0x80 | ((typeNumber(setup.options.keyboardType) * 4u) & 0xFF);
    if (setup.options.keyClick != 0) f |= 0x02;
    if (setup.msr.options & 1) f |= 0x01;
    return static_cast<std::uint8_t>(f);
}

KeyCode plainKeyCode(const TokenCoder& coder, std::string_view lower, std::string_view storedCode,
                     std::uint8_t repeatBit) {
    // Stored bytes go out as they are, without the repeat bit or the delay time.
    if (sendsStoredCode(lower)) return keyCodeFromBytes(storedCode);
    KeyCode c = coder.code(definitionToken(1, lower));
    // A Delay gets no repeat bit; its flags stay as the coder gave them.
    if (c.isDelay()) {
        c.key = coder.keyDelay;
    } else {
        c.flags = static_cast<std::uint8_t>(c.flags | repeatBit);
    }
    return c;
}

}  // namespace talvo
