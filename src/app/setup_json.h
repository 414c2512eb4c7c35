// A whole setup as a JSON document and back: the form `kbdtool show --json` prints and
// `kbdtool build` reads (its schema is docs/setup.schema.json).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/keyboard_setup.h"

namespace talvo {

inline constexpr int kSetupDocumentVersion = 1;

// The document of a setup: its version, the keyboard options, the stripe reader's settings and,
// in key-number order, every key that differs from the key a new setup of its keyboard type holds
// there. Strings are UTF-8; a definition is its bracket form ("text", null when that cannot
// write it) and its bytes ("hex"); an empty key level is null.
nlohmann::json setupToJson(const KeyboardSetup& setup);

// A definition as the document holds it: its bracket form ("text", null when that cannot write
// it) and its bytes ("hex").
nlohmann::json definitionToJson(std::string_view definition, KeyboardLanguage language);

struct [[nodiscard]] SetupFromJson {
    KeyboardSetup setup;
    std::vector<std::string> errors;  // "keys[3].lower: ...", UTF-8
    std::size_t errorsLeftOut = 0;    // errors found beyond those listed
};

// The setup a document describes, for a document whose keys are each given once, by row and
// column (as buildFromDocuments merges them): what it leaves out takes a new setup's values, and
// the keypad rule applies as after a load. The errors name the JSON path of what the schema
// cannot see: text that names no key or does not fit, text and bytes that disagree, content a
// keypad or the file would drop. Fields the schema refuses are passed over.
SetupFromJson setupFromJson(const nlohmann::json& document);

}  // namespace talvo
