// The editing rules of the key definition editor, apart from the screen and the keyboard: one
// pass of its loop takes one captured key (its code and token name) and changes the definition
// text, the cursor and the mode. Tokens are kept between bytes F9h; the cursor always stands
// on a separator (or is 0 or 1 when the text is empty), counted from 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace talvo {

// The editor's three modes, switched in this order by Scroll Lock.
enum class EditorMode : std::uint8_t { editing = 0, keyEntry = 1, special = 2 };

// Where the editor works: a key's definition in the layout, or a stripe-reader key field.
enum class EditorContext : std::uint8_t { keyDefinition = 0, stripeReader = 1 };

// The longest text the editor makes (a definition may hold 60 characters).
inline constexpr std::size_t kEditorTextLimit = 40;

struct EditingState {
    std::string text;
    std::size_t cursor = 0;
    EditorMode mode = EditorMode::editing;
    std::string previousToken;
};

// The state a run starts in: Key Entry for an empty, blank or "NUL" text, else Editing, with
// the cursor on the last separator.
EditingState startEditing(std::string_view text);

// One key of the loop.
struct EditorKey {
    std::uint16_t code = 0;
    std::string token;           // its name; empty when naming it was cancelled
    bool scrollToggled = false;  // Scroll Lock changed state with this key
};

struct PassOutcome {
    bool ended = false;         // Esc, Enter or Tab (and Up or Down for a key's definition)
    bool redraw = false;        // the field is drawn again
    bool toggleRepeat = false;  // Alt-R: the level's repeat flag is toggled
};

// The Special menu: the token of the item chosen, empty when it closed without a choice.
using SpecialMenu = std::function<std::string()>;

// Runs one pass of the loop for `key`.
PassOutcome editorPass(EditingState& state, EditorContext context, const EditorKey& key,
                       const SpecialMenu& specialMenu);

}  // namespace talvo
