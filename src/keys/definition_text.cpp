/*
 * Converts key definitions between the stored form, tokens enclosed by F9h bytes, and the bracket
 * form. bracketToDefinition() parses character by character and builds its result with
 * appendToken(), so neighbouring tokens share one delimiter. definitionToBracket() writes the
 * other way and then runs the parser on its own output, accepting only an exact match.
 * fitDefinition() cuts a text to a field's size, and definitionToKeysText() accounts for the
 * closing delimiter such a cut can remove.
 */
#include "keys/definition_text.h"

#include "core/keyboard_setup.h"
#include "core/strings.h"
#include "keys/key_code.h"

namespace talvo {
namespace {

const CharSet& delimiters() {
    static const CharSet set{0xF9};
    return set;
}

// A name that gives a key token: one with a key code, and never with the separator byte in it,
// which no token can hold (some national tables give F9h a code).
bool keyName(std::string_view name, KeyboardLanguage language) {
    return name.find(kTokenDelimiter) == std::string_view::npos &&
           !nameToKeyCode(name, language).isNone();
}

}  // namespace

std::string definitionToken(std::size_t i, std::string_view text) {
    return wordN(i, text, delimiters());
}

std::vector<std::string> definitionTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == kTokenDelimiter)
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != kTokenDelimiter)
            ++i;
        if (i > start) tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

bool isMacroDefinition(std::string_view text) {
    return !definitionToken(2, text).empty();
}

void appendToken(std::string& text, std::string_view token) {
    // Only the first token brings its own leading F9h: appending "1" and then "2" gives F9h 1 F9h
    // 2 F9h, five bytes.
    if (text.empty()) text.push_back(kTokenDelimiter);
    text += token;
    text.push_back(kTokenDelimiter);
}

std::optional<std::string> bracketToDefinition(std::string_view bracketText,
                                               KeyboardLanguage language,
                                               const BracketErrorHandler& onError) {
    std::string out;
    std::string pending;
    bool inside = false;
    // Without a handler errors count as accepted: the bad key is left out and the conversion goes
    // on.
    auto report = [&](BracketError e) { return !onError || onError(e); };
    for (char c : bracketText) {
        if (!inside) {
            if (c == '[') {
                inside = true;
                pending.clear();
            } else if (!keyName(std::string_view(&c, 1), language)) {
                if (!report(BracketError::invalidKeyCharacter)) return std::nullopt;
            } else {
                appendToken(out, std::string_view(&c, 1));
            }
        } else if (c == ']') {
            inside = false;
            if (!keyName(pending, language)) {
                if (!report(BracketError::invalidKeyName)) return std::nullopt;
            } else {
                appendToken(out, pending);
            }
        } else if (c == '[' && pending.empty()) {
            // The second bracket completes the left-bracket key, with no closing one expected:
            // "[[a" gives the tokens "[" and "a".
            appendToken(out, "[");
            inside = false;
        } else {
            pending.push_back(c);
        }
    }
    return out;
}

FittedDefinition fitDefinition(std::string_view text, std::size_t capacity) {
    if (text.size() <= capacity) return {std::string(text), false};
    const std::string_view kept = text.substr(0, capacity);
    const std::string_view rest = text.substr(capacity);
    // Thirty one-character keys take 61 bytes. Cut at 60, the rest is a lone F9h and no key is
    // lost; with a thirty-first key the rest still holds that key, so keysLost is set.
    if (capacity == 0 || kept.back() == kTokenDelimiter || rest.front() == kTokenDelimiter) {
        // Whole tokens on both sides of the cut.
        return {std::string(kept), rest.find_first_not_of(kTokenDelimiter) != rest.npos};
    }
    const auto last = kept.find_last_of(kTokenDelimiter);
    // The cut split a name. With capacity 6, F9h F1 F9h Enter F9h keeps the four bytes up to the
    // second F9h. If the only delimiter is the leading one, no whole key remains and the text
    // becomes empty.
    if (last == std::string_view::npos || last == 0) return {std::string(), true};
    return {std::string(kept.substr(0, last + 1)), true};
}

std::optional<std::string> definitionToBracket(std::string_view definition,
                                               KeyboardLanguage language) {
    if (definition.empty()) return std::string();
    std::string bracket;
    for (const std::string& token : definitionTokens(definition)) {
        if (token == "[") {
            bracket += "[[";
        } else if (token.size() == 1) {
            // A lone "]" is written bare too, since outside brackets the parser takes it as an
            // ordinary character.
            bracket += token;
        } else if (token.find(']') != std::string::npos || token[0] == '[') {
            // Inside brackets a "]" would end the name early, and a leading "[" would be read as
            // the left-bracket key.
            return std::nullopt;
        } else {
            bracket += "[" + token + "]";
        }
    }
    // Only a text that converts back byte for byte is a faithful bracket form.
    bool clean = true;
    const auto back = bracketToDefinition(bracket, language, [&](BracketError) {
        clean = false;
        return false;
    });
    // This also refuses texts with doubled delimiters or without the first or last F9h, as the
    // parser would not reproduce them.
    if (!clean || !back || *back != definition) return std::nullopt;
    return bracket;
}

std::optional<std::string> definitionToKeysText(std::string_view definition,
                                                KeyboardLanguage language) {
    if (auto bracket = definitionToBracket(definition, language)) return bracket;
    constexpr std::size_t kField = DefinitionText::kCapacity;
    // Only a text that fills the field can have lost its closing F9h to the cut; a shorter one
    // without it has no bracket form.
    if (definition.size() != kField || definition.back() == kTokenDelimiter) return std::nullopt;
    // Its bracket form converts to the text with that F9h, which the field cuts back to this.
    std::string closed(definition);
    closed.push_back(kTokenDelimiter);
    return definitionToBracket(closed, language);
}

}  // namespace talvo
