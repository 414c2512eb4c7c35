#include "setup_schema.h"

#include <algorithm>
#include <optional>

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "json_path.h"

namespace talvo {
namespace {

using nlohmann::json;

// The schema, parsed once; its document stays for the wording of the errors, and the validator
// keeps the patterns it has compiled.
struct CompiledSchema {
    json document = json::parse(setupSchemaText());
    valijson::Schema schema;
    valijson::Validator validator{valijson::Validator::kStrongTypes};

    CompiledSchema() {
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
        const valijson::adapters::NlohmannJsonAdapter adapter(document);
        parser.populateSchema(adapter, schema);
    }
};

CompiledSchema& compiledSchema() {
    static CompiledSchema compiled;
    return compiled;
}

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
    if (!value) return "the value";
    std::string text = value->dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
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

std::string quotedName(const std::string& description) {
    const auto end = description.rfind('\'');
    const auto start = end == std::string::npos ? end : description.rfind('\'', end - 1);
    if (start == std::string::npos) return {};
    return description.substr(start + 1, end - start - 1);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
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
    if (startsWith(description, "Failed to match regex") ||
        (startsWith(description, "String should be no more than") &&
         member(rule, "patternErrorMessage"))) {
        const json* words = member(rule, "patternErrorMessage");
        return pathMessage(p.path, shown(p.value) + " is not " +
                                       (words ? words->get<std::string>()
                                              : "of the form " + member(rule, "pattern")->dump()));
    }
    if (startsWith(description, "Failed to match expected value set by 'const'")) {
        return pathMessage(p.path, shown(p.value) + " is not " + shown(member(rule, "const")));
    }
    if (startsWith(description, "Missing required property")) {
        return pathMessage(p.path, quotedName(description) + " is missing");
    }
    if (startsWith(description, "Object contains a property that could not be validated")) {
        std::vector<std::string> known;
        if (const json* properties = member(rule, "properties")) {
            for (const auto& [name, _] : properties->items())
                known.push_back(name);
        }
        return pathMessage(
            p.path, "\"" + quotedName(description) +
                        "\" is not a field here (fields: " + alternatives(known, ", ") + ")");
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> schemaErrors(const json& document) {
    CompiledSchema& compiled = compiledSchema();
    valijson::ValidationResults results;
    const valijson::adapters::NlohmannJsonAdapter target(document);
    if (compiled.validator.validate(compiled.schema, target, &results)) return {};
    std::vector<std::string> errors;
    std::vector<std::string> unworded;
    for (const auto& e : results) {
        const Place place = locate(document, compiled.document, e.context);
        if (auto message = worded(e.description, place)) {
            if (std::find(errors.begin(), errors.end(), *message) == errors.end()) {
                errors.push_back(std::move(*message));
            }
        } else {
            unworded.push_back(pathMessage(place.path, e.description));
        }
    }
    // Should a finding have no words of ours, the validator's own say what is wrong.
    return errors.empty() ? unworded : errors;
}

}  // namespace talvo
