#include "legends/legend_text.h"

#include "keys/definition_text.h"
#include "keys/key_label.h"
#include "platform/cp437.h"

namespace talvo {

std::string upperLegend(std::string_view definition, std::uint16_t language) {
    if (definition.empty()) return {};
    if (!isMacroDefinition(definition)) {
        const std::string token = definitionToken(1, definition);
        if (!token.empty()) return cp437::toUtf8(token);
    }
    if (const auto bracket = definitionToBracket(definition, language)) {
        return cp437::toUtf8(*bracket);
    }
    return cp437::toUtf8(definition);
}

KeyLegend keyLegend(const KeyEntry& key, std::uint16_t language) {
    return {cp437::toUtf8(keyLabel(key)), upperLegend(key.definition[1], language),
            upperLegend(key.definition[2], language)};
}

}  // namespace talvo
