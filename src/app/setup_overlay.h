// A setup from a base document and overlays: store variants of one chain's layout.
//
// Documents are merged in order, as one document written by hand would hold them: a later
// document's keyboard and stripe-reader fields replace earlier ones; a key (by row and column)
// replaces only the fields it gives, "lower": null (func1, func2) empties that level, and
// "clear": true starts the key afresh as a new setup has it. The merged document is then built
// as any document is, so the setup is byte for byte the one the hand-merged document gives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/keyboard_setup.h"
#include "setup_document.h"

namespace talvo {

// A fault of one of the documents: its index in the list and "path: message" in that document.
struct DocumentFault {
    std::size_t document = 0;
    std::string error;
};

struct SetupFromDocuments {
    KeyboardSetup setup;
    std::vector<DocumentFault> faults;  // by document, then by place; at most kMaxDocumentErrors
    std::size_t faultsLeftOut = 0;
};

// The setup the documents describe, base first, or every fault of them: each document's own
// (its reading and schema, a key given twice in it), then what the merged setup cannot take,
// named by the document and place that gave it.
SetupFromDocuments buildFromDocuments(const std::vector<const ParsedDocument*>& documents);

// The overlay that takes `base` to `setup`: only the keyboard and stripe-reader fields and the
// key fields that differ (an emptied level as null), so that building the base's documents and
// then this one gives `setup` again, byte for byte.
nlohmann::json overlayJson(const KeyboardSetup& base, const KeyboardSetup& setup);

}  // namespace talvo
