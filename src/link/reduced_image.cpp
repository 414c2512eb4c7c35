/*
 * Encodes a setup into the word image for keyboards with reduced macros. Each key has a slot word
 * that holds either its single keystroke or the index of a macro, whose header word and sequences
 * are appended at im.next. buildReducedImage encodes the keys, then the option words, then the
 * stripe-reader keys, and encodes no further key once one has overflowed.
 */
#include "link/reduced_image.h"

#include "keys/definition_text.h"
#include "link/key_matrix.h"

namespace talvo {
namespace {

// These bits of a macro's header word lie above its low byte, which holds the index where the
// Func1 sequence starts.
constexpr std::uint16_t kLowerPresent = 0x0800;
constexpr std::uint16_t kFunc1Present = 0x0400;
constexpr std::uint16_t kLowerSingle = 0x0200;
constexpr std::uint16_t kFunc1Repeats = 0x0100;

std::uint16_t makeWord(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
}

// Appends one word per token of `text` and one for the empty token after them; the number of
// tokens.
int appendSequence(ReducedImage& im, const TokenCoder& coder, std::string_view text,
                   std::uint8_t repeatBit) {
    const auto put = [&](std::string_view token) {
        KeyCode c = coder.code(token);
        // A Delay takes its key byte from the coder and never gets the repeat bit, so its flag
        // byte stays recognisable to closeSequence.
        if (c.isDelay()) {
            c.key = coder.keyDelay;
        } else {
            c.flags = static_cast<std::uint8_t>(c.flags | repeatBit);
        }
        im.set(im.next++, makeWord(c.key, c.flags));
    };
    const int count = forEachToken(text, put);
    put({});
    return count;
}

// Marks the last keystroke of a sequence as its end and drops the terminator, unless the last
// keystroke is a Delay, which keeps its terminating word.
void closeSequence(ReducedImage& im) {
    // Needs at least one token before the terminator. With keystrokes at 20 and 21 and the
    // terminator at 22, next is 23: word 21 gets the end mark and next falls back to 22, so the
    // terminator's place is used again.
    const int last = im.next - 2;
    if ((im.at(last) & 0xFF) != kFlagDelay) {
        im.set(last, static_cast<std::uint16_t>(im.at(last) | kFlagMacro));
        --im.next;
    }
}

}  // namespace

bool encodeReducedKey(ReducedImage& im, const TokenCoder& coder, int slot, std::string_view lower,
                      std::string_view func1, std::string_view storedCode,
                      std::uint8_t repeatLevels) {
    const auto rep = static_cast<std::uint8_t>(repeatLevels & 1);
    // Without Func1 and with at most one Lower token the key fits in its slot word and takes no
    // macro space.
    if (definitionToken(1, func1).empty() && definitionToken(2, lower).empty()) {
        const KeyCode c = plainKeyCode(coder, lower, storedCode, rep);
        im.set(slot, makeWord(c.key, c.flags));
    } else {
        const int m = im.next;
        // The index is split: its low seven bits go in the high byte and bit 7 moves to bit 7 of
        // the low byte. For m = 85h and no repeat the slot word is 0582h.
        const auto high = static_cast<std::uint8_t>(m & 0x7F);
        const auto low = static_cast<std::uint8_t>(0x02 | (m >= 0x80 ? 0x80 : 0) | rep);
        im.set(slot, makeWord(high, low));
        im.set(m, 0);
        ++im.next;

        const int k = appendSequence(im, coder, lower, rep);
        // With Func1 alone the lone terminator is dropped, so Func1 starts right after the header
        // word.
        if (k == 0) --im.next;
        if (k == 1) im.set(m, static_cast<std::uint16_t>(im.at(m) | kLowerSingle));
        if (k >= 1) {
            im.set(m, static_cast<std::uint16_t>(im.at(m) | kLowerPresent));
            closeSequence(im);
        }
        if (!definitionToken(1, func1).empty()) {
            // The start index must be added before appendSequence moves next. With m = 40h and one
            // Lower keystroke at 41h, the header word becomes 0A42h here and 0E42h once Func1 is
            // marked present.
            im.set(m, static_cast<std::uint16_t>(im.at(m) + im.next));
            appendSequence(im, coder, func1, 0);
            im.set(m, static_cast<std::uint16_t>(im.at(m) | kFunc1Present));
            closeSequence(im);
            if (repeatLevels & 2) im.set(m, static_cast<std::uint16_t>(im.at(m) | kFunc1Repeats));
        }
    }
    // Tested only after the whole key is written, so next may already be past the limit.
    im.overflow = im.next >= kReducedLimit;
    return im.overflow;
}

ReducedImage buildReducedImage(const KeyboardSetup& setup) {
    ReducedImage im;
    const TokenCoder coder(setup);
    PadTable pad = emptyPadTable();
    const std::string func2Token = keyToken("Func2");
    for (int n = 1; n <= kKeyCount && !im.overflow; ++n) {
        const KeyEntry& key = setup.key(n);
        std::string_view lower = key.lower();
        // Cleared before notePadKey, so the pad table sees the key as empty too.
        if (lower == func2Token) lower = {};  // this type has no Func2 level
        notePadKey(pad, lower, matrixNumber(n, false));
        // The image keeps the overflow, which ends the loop.
        (void)encodeReducedKey(im, coder, keySlot(n), lower, key.level(KeyLevel::func1),
                               key.keyCode, key.repeatLevels);
    }
    im.set(kReducedOptionFlags, optionFlags(setup));
    im.set(kReducedDelays, makeWord(numericOption(setup.options.keyDelayTime),
                                    numericOption(setup.options.macroPlayDelay)));
    im.set(kReducedDataDelay, numericOption(setup.msr.dataPlayDelay));
    // Two pad entries share a word, the even one in the high byte: k = 2 packs entries 4 and 5.
    for (int k = 0; k < 6; ++k) {
        im.set(kReducedPadWords + k, makeWord(pad[static_cast<std::size_t>(2 * k)],
                                              pad[static_cast<std::size_t>(2 * k + 1)]));
    }
    // Stripe-reader keys have no stored code, so two zero bytes stand in for it.
    const std::string noCode(2, '\0');
    const std::pair<int, const DefinitionText*> stripeKeys[] = {
        {kReducedHeaderSlot, &setup.msr.headerKey},
        {kReducedSeparatorSlot, &setup.msr.separatorKey},
        {kReducedTrailerSlot, &setup.msr.trailerKey},
    };
    for (const auto& [slot, text] : stripeKeys) {
        if (im.overflow) break;
        (void)encodeReducedKey(im, coder, slot, *text, {}, noCode, 0);  // as above
    }
    return im;
}

}  // namespace talvo
