// Reading a setup document: JSON text, checked against the schema, made into a setup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "setup_json.h"

namespace talvo {

// The most errors a document's reading names; `errorsLeftOut` counts the others.
inline constexpr std::size_t kMaxDocumentErrors = 20;

// A document's text read as JSON and checked on its own: within the limits of a setup document,
// no field given twice, and held to the schema.
struct ParsedDocument {
    nlohmann::json document;          // null when the text could not be read
    bool readable = false;            // JSON within the limits, so that it may be merged
    std::vector<std::string> errors;  // "keys[3].row: ...", in the order of the document
    std::size_t errorsLeftOut = 0;
};
ParsedDocument parseSetupDocument(std::string_view text);

// The setup a document's text (UTF-8 JSON) describes, or the errors that stop it: text that is
// not JSON, nested deeper than any setup document or holding more keys than a keyboard, or else
// every field given twice, every break of the schema and everything the setup cannot take, in
// the order of their places in the document. Each error names its place.
SetupFromJson readSetupDocument(std::string_view text);

// Whether the place an error names ("keys[2].row: ...") comes before that of another in a
// document: keys[2] before keys[10], a field before the fields inside it.
bool errorBefore(std::string_view a, std::string_view b);

}  // namespace talvo
