// The schema of setup documents (docs/setup.schema.json, built into the program) and the check
// of a document against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace talvo {

// The schema's $id: a URI that names the version of the document form, the same on every
// machine, which show --json writes as a document's $schema.
inline constexpr std::string_view kSetupSchemaId = "urn:talvo:setup-schema:1";

// The schema's text.
std::string_view setupSchemaText();

// Every way the document breaks the schema, each naming the JSON path and the rule
// ("keys[3].row: 9 is not within 1 to 7"); empty when the document holds to it.
std::vector<std::string> schemaErrors(const nlohmann::json& document);

// Whether a text has the form of one of the schema's patterns, checked by hand and in linear
// time; nullopt for a pattern the schema does not hold.
std::optional<bool> matchesSchemaPattern(std::string_view pattern, std::string_view text);

}  // namespace talvo
