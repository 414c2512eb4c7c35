// The schema of setup documents (docs/setup.schema.json, built into the program) and the check
// of a document against it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace talvo {

// The schema's text.
std::string_view setupSchemaText();

// Every way the document breaks the schema, each naming the JSON path and the rule
// ("keys[3].row: 9 is not within 1 to 7"); empty when the document holds to it.
std::vector<std::string> schemaErrors(const nlohmann::json& document);

}  // namespace talvo
