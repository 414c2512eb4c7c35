#include "link/full_image.h"

#include "keys/definition_text.h"
#include "link/key_matrix.h"

namespace talvo {
namespace {

constexpr std::uint8_t kLowerPresent = 0x80;
constexpr std::uint8_t kFunc1Present = 0x40;
constexpr std::uint8_t kFunc2Present = 0x20;
constexpr std::uint8_t kFunc1Single = 0x10;
constexpr std::uint8_t kFunc2Repeats = 0x08;
constexpr std::uint8_t kFunc1Repeats = 0x04;
constexpr std::uint8_t kLowerRepeats = 0x02;
constexpr std::uint8_t kLowerSingle = 0x01;

// Appends two bytes per token of `text` and two for the empty token after them; the number of
// tokens.
int appendSequence(FullImage& im, const TokenCoder& coder, std::string_view text) {
    const auto put = [&](std::string_view token) {
        KeyCode c = coder.code(token);
        if (c.isDelay()) {
            c.key = coder.keyDelay;
        } else {
            c.flags = static_cast<std::uint8_t>(c.flags & ~kFlagMacro);
        }
        im.set(im.next, c.key);
        im.set(im.next + 1, c.flags);
        im.next += 2;
    };
    const int count = forEachToken(text, put);
    put({});
    return count;
}

// Marks the last keystroke as the end of its sequence and drops the terminator, unless the
// last keystroke is a Delay, which keeps its terminating pair.
void closeSequence(FullImage& im) {
    if (im.at(im.next - 3) != kFlagDelay) {
        im.orBits(im.next - 3, kFlagMacro);
        im.next -= 2;
    }
}

}  // namespace

bool encodeFullKey(FullImage& im, const TokenCoder& coder, std::uint8_t matrix,
                   std::string_view lower, std::string_view func1, std::string_view func2,
                   std::string_view storedCode, std::uint8_t repeatLevels) {
    const auto rep = static_cast<std::uint8_t>(repeatLevels & 1);
    const int e = 2 * matrix + 1;
    if (func1.empty() && func2.empty() && definitionToken(2, lower).empty()) {
        const KeyCode c = plainKeyCode(coder, lower, storedCode, rep);
        im.set(e, c.key);
        im.set(e + 1, c.flags);
    } else {
        // A block's address never has the low byte 00h or 80h: the entry's key byte is not 0.
        if ((im.next & 0x7F) == 0) ++im.next;
        const int a = im.next;
        im.set(e, static_cast<std::uint8_t>(a & 0x7F));
        im.set(e + 1, static_cast<std::uint8_t>(0x02 | rep | (a & 0x80) | (((a >> 8) & 7) << 4)));
        im.set(a, 0);
        im.set(a + 1, 0);
        im.set(a + 2, 0);
        im.next = a + 3;

        const int k = appendSequence(im, coder, lower);
        if (k == 0) im.next -= 2;
        if (k == 1) im.orBits(a, kLowerSingle);
        if (k >= 1) {
            closeSequence(im);
            im.orBits(a, kLowerPresent);
            if (rep) im.orBits(a, kLowerRepeats);
        }
        if (!definitionToken(1, func1).empty()) {
            im.orBits(a, kFunc1Present);
            im.set(a + 1, static_cast<std::uint8_t>(im.next & 0xFF));
            if (appendSequence(im, coder, func1) == 1) im.orBits(a, kFunc1Single);
            closeSequence(im);
            if (repeatLevels & 2) im.orBits(a, kFunc1Repeats);
        }
        if (!definitionToken(1, func2).empty()) {
            im.orBits(a, kFunc2Present);
            im.set(a + 2, static_cast<std::uint8_t>(im.next & 0xFF));
            appendSequence(im, coder, func2);
            closeSequence(im);
            if (repeatLevels & 4) im.orBits(a, kFunc2Repeats);
        }
    }
    im.overflow = im.next >= kFullBytes;
    return im.overflow;
}

bool hasToggleKey(const KeyboardSetup& setup) {
    for (const KeyEntry& k : setup.grid) {
        if (k.lower() == std::string_view("Func1Tgl")) return true;
    }
    return false;
}

bool isLoneModifier(std::string_view lower) {
    static const std::string kModifiers[] = {
        keyToken("RCtrl"), keyToken("LCtrl"), keyToken("Ctrl"),  keyToken("RAlt"), keyToken("LAlt"),
        keyToken("Alt"),   keyToken("RShft"), keyToken("LShft"), keyToken("Shft")};
    for (const std::string& m : kModifiers) {
        if (lower == m) return true;
    }
    return false;
}

FullImage buildFullImage(KeyboardSetup& setup) {
    FullImage im;
    const TokenCoder coder(setup);
    PadTable pad = emptyPadTable();
    // A keypad gets its other keys as the saved setup holds them, empty, so that programming
    // from memory and from the saved file send the same bytes; memory keeps them.
    KeyboardSetup sent = keypadView(setup);
    const bool toggle = hasToggleKey(sent);
    for (int n = 1; n <= kKeyCount && !im.overflow; ++n) {
        const std::uint8_t m = matrixNumber(n, sent.keypadMode);
        KeyEntry& key = sent.key(n);
        if (toggle && isLoneModifier(key.lower())) {
            // The rule changes the setup itself (a lone modifier is never a key hidden here).
            for (KeyEntry* k : {&key, &setup.key(n)}) {
                k->level(KeyLevel::func1).clear();
                k->level(KeyLevel::func2).clear();
            }
        }
        notePadKey(pad, key.lower(), m);
        // The image keeps the overflow, which ends the loop.
        (void)encodeFullKey(im, coder, m, key.lower(), key.level(KeyLevel::func1),
                            key.level(KeyLevel::func2), key.keyCode, key.repeatLevels);
    }
    im.set(kFullOptionFlags, optionFlags(setup));
    im.set(kFullDataDelay, numericOption(setup.msr.dataPlayDelay));
    im.set(kFullMacroDelay, numericOption(setup.options.macroPlayDelay));
    im.set(kFullKeyDelay, coder.keyDelay);
    im.set(kFullTracks, static_cast<std::uint8_t>(setup.msr.tracks & 0xFF));
    im.set(kFullMsrOptions, static_cast<std::uint8_t>(setup.msr.options & 0xFF));
    for (std::size_t i = 0; i < pad.size(); ++i)
        im.set(kFullPadTable + static_cast<int>(i), pad[i]);
    const std::string noCode(2, '\0');
    const std::pair<std::uint8_t, const DefinitionText*> stripeKeys[] = {
        {kHeaderMatrix, &setup.msr.headerKey},
        {kSeparatorMatrix, &setup.msr.separatorKey},
        {kTrailerMatrix, &setup.msr.trailerKey},
        {kInterTrackMatrix, &setup.msr.interTrackKey},
    };
    for (const auto& [matrix, text] : stripeKeys) {
        if (im.overflow) break;
        (void)encodeFullKey(im, coder, matrix, *text, {}, {}, noCode, 0);  // as above
    }
    return im;
}

}  // namespace talvo
