// Definition texts: key tokens between bytes F9h (the stored form), and the bracket form
// people write in keys files: [F1]12[Enter], with [[ for the left-bracket key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_language.h"

namespace talvo {

// The i-th token (from 1); empty past the last one. Runs of F9h count as one delimiter.
std::string definitionToken(std::size_t i, std::string_view text);
// All tokens in order.
std::vector<std::string> definitionTokens(std::string_view text);
// A definition with a second token is a macro.
bool isMacroDefinition(std::string_view text);
// Appends one token: F9h first when the text is empty, then the token and F9h.
void appendToken(std::string& text, std::string_view token);

enum class BracketError {
    invalidKeyCharacter,  // a character outside brackets that names no key
    invalidKeyName,       // a bracketed name that names no key
};

// Reports an error met during conversion; returns false to stop the conversion.
using BracketErrorHandler = std::function<bool(BracketError)>;

// Converts bracket text to the stored form (not cut to 60 bytes; see fitDefinition). Invalid
// characters and names are reported and left out; nullopt when the handler stopped it.
[[nodiscard]] std::optional<std::string> bracketToDefinition(
    std::string_view bracketText, KeyboardLanguage language,
    const BracketErrorHandler& onError = {});

// A converted text as a definition field of `capacity` bytes keeps it: cut at that byte, so
// that thirty one-character keys keep all thirty and only the last loses its closing F9h. A cut
// that falls inside a key name goes back to the delimiter before that name instead, since the
// start of a name ("Ent" of "Enter") would be another key or none.
struct FittedDefinition {
    std::string text;
    bool keysLost = false;  // a key, or the part of one, did not fit
};
FittedDefinition fitDefinition(std::string_view text, std::size_t capacity);

// The bracket form that converts back to exactly this definition, or nullopt when there is
// none (a token the form cannot write, a key name without a code, a damaged text).
std::optional<std::string> definitionToBracket(std::string_view definition,
                                               KeyboardLanguage language);
// The bracket form of a keys-file line that imports back to exactly this definition: as
// definitionToBracket, and also for a definition that the field's cut left without its closing
// F9h (the import cuts it the same way).
std::optional<std::string> definitionToKeysText(std::string_view definition,
                                                KeyboardLanguage language);

}  // namespace talvo
