// How one key token of a definition reads on a printed cap: the character it types, or the
// name a keyboard's cap gives the key (F1, Esc, the Enter arrow, Alt F4).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/keyboard_language.h"

namespace talvo {

enum class TokenPrint {
    character,  // types `text`: a letter, a digit, a sign, a keypad digit
    space,      // types a space
    key,        // a key that types no character, named by `text`
    silent,     // types nothing a cashier reads (Delay)
};

struct PrintedToken {
    TokenPrint kind = TokenPrint::key;
    std::string text;  // UTF-8; "Space" for a space, "Delay" for a delay
};

// One token as printed, for the keyboard language `language`. A token that names no key is
// printed as it is written.
PrintedToken printedToken(std::string_view token, KeyboardLanguage language);

// The token ends an entry rather than typing it: Enter, keypad Enter or Tab, unmodified.
bool endsEntry(std::string_view token, KeyboardLanguage language);

}  // namespace talvo
