/*
 * Turns a setup into the codes for a keyboard that holds one keystroke per key: the first token of
 * a Lower definition becomes the key's code, and five closing frames carry the options.
 */
#include "link/no_macro_frames.h"

#include "keys/definition_text.h"
#include "link/frames.h"

namespace talvo {

int firstMacroKey(const KeyboardSetup& setup, int from) {
    // The scan includes `from`, so a caller resumes with n + 1; starting at 85 gives 0.
    for (int n = from; n <= kKeyCount; ++n) {
        if (isMacroDefinition(setup.key(n).lower())) return n;
    }
    return 0;
}

KeyCode noMacroKeyCode(const KeyEntry& key, KeyboardLanguage language) {
    return nameToKeyCode(definitionToken(1, key.lower()), language);
}

std::array<KeyFrame, 5> noMacroOptionFrames(const KeyboardSetup& setup) {
    const KeyboardLanguage language = setup.options.language;
    const KeyCode header = nameToKeyCode(definitionToken(1, setup.msr.headerKey), language);
    const KeyCode trailer = nameToKeyCode(definitionToken(1, setup.msr.trailerKey), language);
    // The end frame has to stay last, because callers send the array in order.
    return {{
        {kKeyClickFrame, static_cast<std::uint8_t>(setup.options.keyClick & 0xFF), 0},
        {kChecksumFrame, static_cast<std::uint8_t>(setup.msr.options & 1), 0},
        {kHeaderKeyFrame, header.key, header.flags},
        {kTrailerKeyFrame, trailer.key, trailer.flags},
        {kEndKeyFrame, kEndKeyFrame, kEndKeyFrame},
    }};
}

}  // namespace talvo
