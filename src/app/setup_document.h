// Reading a setup document: JSON text, checked against the schema, made into a setup.
#pragma once

#include <cstddef>
#include <string_view>

#include "setup_json.h"

namespace talvo {

// The most errors a document's reading names; `errorsLeftOut` counts the others.
inline constexpr std::size_t kMaxDocumentErrors = 20;

// The setup a document's text (UTF-8 JSON) describes, or the errors that stop it: text that is
// not JSON, nested deeper than any setup document or holding more keys than a keyboard, or else
// every field given twice, every break of the schema and everything the setup cannot take, in
// the order of their places in the document. Each error names its place.
SetupFromJson readSetupDocument(std::string_view text);

}  // namespace talvo
