// Reading a setup document: JSON text, checked against the schema, made into a setup.
#pragma once

#include <string_view>

#include "setup_json.h"

namespace talvo {

// The setup a document's text (UTF-8 JSON) describes, or the errors that stop it: text that is
// not JSON or gives a field twice, then every break of the schema, then what the setup cannot
// take. Each error names its place in the document.
SetupFromJson readSetupDocument(std::string_view text);

}  // namespace talvo
