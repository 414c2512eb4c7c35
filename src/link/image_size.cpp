#include "link/image_size.h"

#include "keys/definition_text.h"
#include "link/full_image.h"
#include "link/image_common.h"
#include "link/reduced_image.h"

namespace talvo {
namespace {

// What a sequence of `text` adds in units of one keystroke: a unit per token, and one more for
// the terminator a last Delay keeps; 0 without tokens. `lastIsEnd` tells from the last token's
// code whether the sequence ends by its end mark (so that the terminator is dropped).
template <class EndMark>
int sequenceUnits(const TokenCoder& coder, std::string_view text, EndMark lastIsEnd) {
    KeyCode last;
    const int count = forEachToken(text, [&](std::string_view token) { last = coder.code(token); });
    if (count == 0) return 0;
    return count + (lastIsEnd(last) ? 0 : 1);
}

}  // namespace

int fullImageEnd(const KeyboardSetup& setup) {
    const TokenCoder coder(setup);
    const KeyboardSetup sent = keypadView(setup);
    const bool toggle = hasToggleKey(sent);
    // The flag byte a keystroke leaves in a sequence: a Delay's stays, others lose bit 1.
    const auto ends = [](const KeyCode& c) { return !c.isDelay(); };
    int p = kFullMacroStart;
    const auto encode = [&](std::string_view lower, std::string_view func1,
                            std::string_view func2) {
        if (func1.empty() && func2.empty() && definitionToken(2, lower).empty()) return;
        if ((p & 0x7F) == 0) ++p;
        p += 3 + 2 * sequenceUnits(coder, lower, ends);
        if (!definitionToken(1, func1).empty()) p += 2 * sequenceUnits(coder, func1, ends);
        if (!definitionToken(1, func2).empty()) p += 2 * sequenceUnits(coder, func2, ends);
    };
    for (const KeyEntry& key : sent.grid) {
        if (toggle && isLoneModifier(key.lower())) {
            encode(key.lower(), {}, {});
        } else {
            encode(key.lower(), key.level(KeyLevel::func1), key.level(KeyLevel::func2));
        }
    }
    for (const DefinitionText* text : {&setup.msr.headerKey, &setup.msr.separatorKey,
                                       &setup.msr.trailerKey, &setup.msr.interTrackKey})
        encode(*text, {}, {});
    return p;
}

int reducedImageEnd(const KeyboardSetup& setup) {
    const TokenCoder coder(setup);
    const std::string func2Token = keyToken("Func2");
    int p = kReducedMacroStart;
    const auto encode = [&](std::string_view lower, std::string_view func1, std::uint8_t rep) {
        if (definitionToken(1, func1).empty() && definitionToken(2, lower).empty()) return;
        // The low byte a keystroke leaves in a sequence: a Delay's is its flag byte, others
        // take the repeat bit (the Lower sequence's) too.
        const auto ends = [](std::uint8_t bit) {
            return [bit](const KeyCode& c) {
                return c.isDelay() ? false : static_cast<std::uint8_t>(c.flags | bit) != kFlagDelay;
            };
        };
        p += 1 + sequenceUnits(coder, lower, ends(rep));
        if (!definitionToken(1, func1).empty()) p += sequenceUnits(coder, func1, ends(0));
    };
    for (const KeyEntry& key : setup.grid) {
        std::string_view lower = key.lower();
        if (lower == func2Token) lower = {};  // this type has no Func2 level
        encode(lower, key.level(KeyLevel::func1), static_cast<std::uint8_t>(key.repeatLevels & 1));
    }
    for (const DefinitionText* text :
         {&setup.msr.headerKey, &setup.msr.separatorKey, &setup.msr.trailerKey})
        encode(*text, {}, 0);
    return p;
}

}  // namespace talvo
