// Definition texts: key tokens between bytes F9h (the stored form), and the bracket form
// people write in keys files: [F1]12[Enter], with [[ for the left-bracket key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Converts bracket text to the stored form (not cut to 60 bytes; see cutToWholeTokens). Invalid
// characters and names are reported and left out; nullopt when the handler stopped it.
[[nodiscard]] std::optional<std::string> bracketToDefinition(
    std::string_view bracketText, std::uint16_t language, const BracketErrorHandler& onError = {});

// The text cut after its last whole token (with that token's closing F9h) that fits in
// `capacity` bytes; the text itself when it fits, empty when not even one token does.
std::string cutToWholeTokens(std::string_view text, std::size_t capacity);

// The bracket form that converts back to exactly this definition, or nullopt when there is
// none (a token the form cannot write, a key name without a code, a damaged text).
std::optional<std::string> definitionToBracket(std::string_view definition, std::uint16_t language);

}  // namespace talvo
