#include "setup_schema.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <unordered_set>

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "json_path.h"
#include "json_shown.h"

namespace talvo {
namespace {

using nlohmann::json;

// The schema without its patterns, which the validator would run through a regular-expression
// engine that backtracks: on a long text that takes time and stack in proportion to it. The
// patterns are checked by hand instead (patternErrors).
json withoutPatterns(json schema) {
    if (!schema.is_object()) return schema;
    if (const auto p = schema.find("pattern"); p != schema.end() && p->is_string()) {
        schema.erase(p);
    }
    for (auto& [name, value] : schema.items()) {
        if (name == "properties" || name == "definitions") {
            for (auto& [_, sub] : value.items())
                sub = withoutPatterns(std::move(sub));
        } else if (value.is_object()) {
            value = withoutPatterns(std::move(value));
        }
    }
    return schema;
}

// The schema, parsed once where it is used: its document for the wording of the errors and the
// patterns, the validator's form without the patterns.
struct CompiledSchema {
    json document = json::parse(setupSchemaText());
    json validated = withoutPatterns(document);
    valijson::Schema schema;

    CompiledSchema() {
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
        const valijson::adapters::NlohmannJsonAdapter adapter(validated);
        parser.populateSchema(adapter, schema);
    }
};

bool isHexPair(std::string_view s, std::size_t at) {
    return at + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[at])) &&
           std::isxdigit(static_cast<unsigned char>(s[at + 1]));
}

// Byte pairs in hexadecimal separated by single blanks, at most `most` of them; none at all is
// the empty text.
bool hexBytes(std::string_view s, std::size_t most) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < s.size(); i += 3) {
        if (!isHexPair(s, i) || (i + 2 < s.size() && s[i + 2] != ' ') || i + 2 == s.size() - 1 ||
            ++pairs > most)
            return false;
    }
    return true;
}

bool decimalUpTo3(std::string_view s) {
    return !s.empty() && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct PatternCheck {
    std::string_view pattern;
    bool (*matches)(std::string_view);
};

// Every pattern of the schema, each with the hand check of its form.
constexpr PatternCheck kPatternChecks[] = {
    {"^[0-9]{1,3}$", decimalUpTo3},
    {"^([0-9A-Fa-f]{2}( [0-9A-Fa-f]{2})*)?$",
     [](std::string_view s) { return hexBytes(s, std::string_view::npos); }},
    {"^([0-9A-Fa-f]{2}( [0-9A-Fa-f]{2})?)?$", [](std::string_view s) { return hexBytes(s, 2); }},
};

// What the validator's context names: the value there, its path and the rule it answers to.
struct Place {
    std::string path;
    const json* value = nullptr;
    const json* rule = nullptr;
};

const json* resolved(const json& schema, const json* rule) {
    while (rule && rule->is_object() && rule->contains("$ref")) {
        const std::string ref = rule->at("$ref").get<std::string>();
        const std::string prefix = "#/definitions/";
        if (ref.rfind(prefix, 0) != 0) return nullptr;
        const auto& definitions = schema.at("definitions");
        const auto it = definitions.find(ref.substr(prefix.size()));
        rule = it == definitions.end() ? nullptr : &*it;
    }
    return rule;
}

const json* member(const json* object, const char* name) {
    if (!object || !object->is_object()) return nullptr;
    const auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

// Follows the context ("<root>", "[keys]", "[3]", "[row]") through the document and the schema.
Place locate(const json& document, const json& schema, const std::vector<std::string>& context) {
    Place p{"", &document, &schema};
    for (std::size_t i = 1; i < context.size() && p.value; ++i) {
        const std::string& step = context[i];
        const std::string name = step.size() >= 2 ? step.substr(1, step.size() - 2) : step;
        if (p.value->is_object()) {
            const auto it = p.value->find(name);
            p.value = it == p.value->end() ? nullptr : &*it;
            p.rule = resolved(schema, member(member(p.rule, "properties"), name.c_str()));
            p.path = fieldPath(p.path, name);
        } else if (p.value->is_array()) {
            const std::size_t index = std::stoul(name);
            p.value = index < p.value->size() ? &(*p.value)[index] : nullptr;
            p.rule = resolved(schema, member(p.rule, "items"));
            p.path = elementPath(p.path, index);
        } else {
            break;
        }
    }
    return p;
}

std::string shown(const json* value) {
    return value ? shownValue(*value) : "the value";
}

std::string typeWords(const std::string& type) {
    if (type == "integer") return "an integer";
    if (type == "number") return "a number";
    if (type == "string") return "a string";
    if (type == "object") return "an object";
    if (type == "array") return "an array";
    if (type == "boolean") return "true or false";
    return type;
}

// "a, b or c".
std::string alternatives(const std::vector<std::string>& words, const char* last) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? last : ", ";
        out += words[i];
    }
    return out;
}

std::string typesOf(const json* rule) {
    const json* type = member(rule, "type");
    if (!type) return "of another kind";
    std::vector<std::string> words;
    if (type->is_string()) words.push_back(typeWords(type->get<std::string>()));
    if (type->is_array()) {
        for (const auto& t : *type)
            words.push_back(typeWords(t.get<std::string>()));
    }
    return alternatives(words, " or ");
}

// The name a finding quotes at its end ("... constraints: 'colour'.", "property 'row'.").
std::string quotedName(const std::string& description, const char* before) {
    const auto start = description.find(before);
    const auto end = description.rfind('\'');
    if (start == std::string::npos || end == std::string::npos) return {};
    const auto first = start + std::string_view(before).size();
    return end > first ? description.substr(first, end - first) : std::string();
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A text that is not of its pattern's form, in the words the schema gives the form.
std::string patternMessage(const Place& p) {
    const json* words = member(p.rule, "patternErrorMessage");
    const json* pattern = member(p.rule, "pattern");
    return pathMessage(p.path, shown(p.value) + " is not " +
                                   (words     ? words->get<std::string>()
                                    : pattern ? "of the form " + pattern->dump()
                                              : "of its form"));
}

const PatternCheck* patternCheck(std::string_view pattern) {
    for (const PatternCheck& c : kPatternChecks)
        if (c.pattern == pattern) return &c;
    return nullptr;
}

// The texts of the document that break their pattern, found along the schema's properties and
// items. A text longer than its rule allows is not matched: the length finding names it.
void patternErrors(const json& schema, const Place& p, std::vector<std::string>& errors) {
    if (!p.value || !p.rule) return;
    if (p.value->is_string()) {
        const json* pattern = member(p.rule, "pattern");
        if (!pattern || !pattern->is_string()) return;
        const std::string& text = p.value->get_ref<const std::string&>();
        const json* most = member(p.rule, "maxLength");
        if (most && most->is_number_unsigned() && text.size() > most->get<std::size_t>()) return;
        const PatternCheck* check = patternCheck(pattern->get_ref<const std::string&>());
        if (check && !check->matches(text)) errors.push_back(patternMessage(p));
    } else if (p.value->is_object()) {
        const json* properties = member(p.rule, "properties");
        for (const auto& [name, value] : p.value->items()) {
            const json* rule = resolved(schema, member(properties, name.c_str()));
            patternErrors(schema, {fieldPath(p.path, name), &value, rule}, errors);
        }
    } else if (p.value->is_array()) {
        const json* items = resolved(schema, member(p.rule, "items"));
        for (std::size_t i = 0; i < p.value->size(); ++i)
            patternErrors(schema, {elementPath(p.path, i), &(*p.value)[i], items}, errors);
    }
}

// The validator's finding in our words, or nullopt for a finding that only passes on another
// (an object failing because one of its fields did).
std::optional<std::string> worded(const std::string& description, const Place& p) {
    const json* rule = p.rule;
    if (startsWith(description, "Value type not permitted")) {
        return pathMessage(p.path, shown(p.value) + " is not " + typesOf(rule));
    }
    if (startsWith(description, "Expected number")) {
        const json* min = member(rule, "minimum");
        const json* max = member(rule, "maximum");
        if (min && max) {
            return pathMessage(
                p.path, shown(p.value) + " is not within " + min->dump() + " to " + max->dump());
        }
    }
    // A text that is too long breaks the rule its pattern's words give.
    if (startsWith(description, "String should be no more than") &&
        member(rule, "patternErrorMessage")) {
        return patternMessage(p);
    }
    if (startsWith(description, "Failed to match expected value set by 'const'")) {
        return pathMessage(p.path, shown(p.value) + " is not " + shown(member(rule, "const")));
    }
    if (startsWith(description, "Missing required property")) {
        return pathMessage(p.path, quotedName(description, "property '") + " is missing");
    }
    if (startsWith(description, "Object contains a property that could not be validated")) {
        std::vector<std::string> known;
        if (const json* properties = member(rule, "properties")) {
            for (const auto& [name, _] : properties->items())
                known.push_back(name);
        }
        return pathMessage(p.path,
                           shownString(quotedName(description, "constraints: '")) +
                               " is not a field here (fields: " + alternatives(known, ", ") + ")");
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> matchesSchemaPattern(std::string_view pattern, std::string_view text) {
    const PatternCheck* check = patternCheck(pattern);
    if (!check) return std::nullopt;
    return check->matches(text);
}

std::vector<std::string> schemaErrors(const json& document) {
    static const CompiledSchema kCompiled;
    valijson::ValidationResults results;
    const valijson::adapters::NlohmannJsonAdapter target(document);
    valijson::Validator validator(valijson::Validator::kStrongTypes);
    std::vector<std::string> errors;
    std::vector<std::string> unworded;
    std::unordered_set<std::string> seen;
    if (!validator.validate(kCompiled.schema, target, &results)) {
        for (const auto& e : results) {
            const Place place = locate(document, kCompiled.document, e.context);
            if (auto message = worded(e.description, place)) {
                if (seen.insert(*message).second) errors.push_back(std::move(*message));
            } else {
                unworded.push_back(pathMessage(place.path, e.description));
            }
        }
    }
    patternErrors(kCompiled.document, {"", &document, &kCompiled.document}, errors);
    // Should a finding have no words of ours, the validator's own say what is wrong.
    return errors.empty() ? unworded : errors;
}

}  // namespace talvo
