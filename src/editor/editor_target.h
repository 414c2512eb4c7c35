// What one key definition editor works on besides its text: a key's definition at one level,
// whose repeat flag Alt-R toggles (the caller stores the text), or a field of the stripe-reader
// settings, into which Enter and Tab write the text at once.
#pragma once

#include "core/keyboard_setup.h"
#include "editor/definition_editing.h"

namespace talvo {

struct EditorTarget {
    EditorContext context = EditorContext::keyDefinition;
    KeyLevel level = KeyLevel::lower;  // the level of a key's definition
    // The stripe-reader field by its place in the dialog: 1 header, 2 separator, 3 inter-tracks,
    // 4 trailer.
    int fieldNumber = 0;
    KeyEntry* key = nullptr;          // the key being defined
    DefinitionText* field = nullptr;  // the stripe-reader field

    static EditorTarget keyDefinition(KeyEntry& key, KeyLevel level) {
        return {EditorContext::keyDefinition, level, 0, &key, nullptr};
    }
    static EditorTarget stripeReaderField(DefinitionText& field, int fieldNumber) {
        return {EditorContext::stripeReader, KeyLevel::lower, fieldNumber, nullptr, &field};
    }
};

}  // namespace talvo
