// What one key definition editor works on besides its text: a key's definition at one level,
// whose repeat flag Alt-R toggles (the caller stores the text), or a field of the stripe-reader
// settings, into which Enter and Tab write the text at once.
#pragma once

#include "core/keyboard_setup.h"
#include "editor/definition_editing.h"

namespace talvo {

struct EditorTarget {
    EditorContext context = EditorContext::keyDefinition;
    // The level of a key's definition (1 Lower, 2 Func1, 3 Func2), or the stripe-reader field
    // (1 header, 2 separator, 3 inter-tracks, 4 trailer).
    int index = 1;
    KeyEntry* key = nullptr;          // the key being defined
    DefinitionText* field = nullptr;  // the stripe-reader field

    static EditorTarget keyDefinition(KeyEntry& key, int level) {
        return {EditorContext::keyDefinition, level, &key, nullptr};
    }
    static EditorTarget stripeReaderField(DefinitionText& field, int index) {
        return {EditorContext::stripeReader, index, nullptr, &field};
    }
};

}  // namespace talvo
