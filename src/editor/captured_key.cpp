/*
 * Turns a captured code into a token name, trying the grey keys by the whole word, then the keypad
 * by scan code alone, then the general key names.
 */
#include "editor/captured_key.h"

#include <array>

#include "keys/key_name_table.h"
#include "keys/keystroke_names.h"
#include "platform/key_codes.h"

namespace talvo {
namespace {

constexpr std::array<KeypadKey, 11> kKeypad = {{
    {0x47, "Pad 7", "Home"},
    {0x48, "Pad 8", kUpArrowName},
    {0x49, "Pad 9", "PgUp"},
    {0x4B, "Pad 4", kLeftArrowName},
    {0x4C, "Pad 5", "5"},
    {0x4D, "Pad 6", kRightArrowName},
    {0x4F, "Pad 1", "End"},
    {0x50, "Pad 2", kDownArrowName},
    {0x51, "Pad 3", "PgDn"},
    {0x52, "Pad 0", "Ins"},
    {0x53, "Pad .", "Del"},
}};

struct GreyKey {
    std::uint16_t code;
    std::string_view name;
};
// A name here must not be empty, since nameCapturedKey takes an empty result as no match.
constexpr GreyKey kGreyKeys[] = {
    {kbPadStar, "Pad *"},  {kbPadMinus, "Pad -"},       {kbPadPlus, "Pad +"},
    {kbPadSlash, "Pad /"}, {kbPadEnter, kPadEnterName},
};

}  // namespace

const KeypadKey* keypadKey(std::uint8_t scan) {
    for (const KeypadKey& k : kKeypad) {
        if (k.scan == scan) return &k;
    }
    return nullptr;
}

std::string_view greyKeyName(std::uint16_t code) {
    for (const GreyKey& g : kGreyKeys) {
        if (g.code == code) return g.name;
    }
    return {};
}

std::string nameCapturedKey(std::uint16_t code, EditorMode mode, const KeypadQuestion& ask) {
    if (const std::string_view grey = greyKeyName(code); !grey.empty()) return std::string(grey);
    // Editing mode skips the question, as these keys move the cursor or delete there. Otherwise
    // 4700h and 4737h both give scan 47h and offer Pad 7 or Home.
    if (mode != EditorMode::editing) {
        // Whatever the character byte: the key is the same with Num Lock on or off.
        if (const KeypadKey* k = keypadKey(static_cast<std::uint8_t>(code >> 8))) {
            // Without a question to ask, the name is empty, just as after a cancel.
            return ask ? ask(k->numLockName, k->functionName) : std::string();
        }
    }
    return capturedKeyName(code, false);
}

}  // namespace talvo
