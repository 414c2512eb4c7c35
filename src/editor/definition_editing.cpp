#include "editor/definition_editing.h"

#include "core/strings.h"
#include "keys/keystroke_names.h"
#include "platform/key_codes.h"

namespace talvo {
namespace {

bool separatorAt(const std::string& text, std::size_t position) {
    return position >= 1 && position <= text.size() && text[position - 1] == kTokenDelimiter;
}

// Left over one token: to the separator before it.
std::size_t tokenLeft(const std::string& text, std::size_t cursor) {
    if (cursor <= 1) return cursor;
    while (cursor > 1 && !separatorAt(text, cursor - 1))
        --cursor;
    if (cursor > 1) --cursor;
    return cursor;
}

// Right over one token: to the separator after it.
std::size_t tokenRight(const std::string& text, std::size_t cursor) {
    if (cursor >= text.size()) return cursor;
    if (separatorAt(text, cursor)) ++cursor;
    while (cursor < text.size() && !separatorAt(text, cursor))
        ++cursor;
    return cursor;
}

// Deletes positions from+1 to to (1-based, inclusive); a lone separator left becomes empty.
void erase(std::string& text, std::size_t from, std::size_t to) {
    if (to > from) text.erase(from, to - from);
    if (text.size() == 1) text.clear();
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Tokens that repeat what the previous key already entered (a modifier still held, a lock key
// seen twice) and Scroll Lock outside the Special menu are not entered.
bool filtered(const std::string& token, const std::string& previous, bool fromMenu,
              EditorMode mode) {
    if (token == "Num" && startsWith(previous, "Num")) return true;
    if (token == "ScrLock" && !fromMenu && mode != EditorMode::special) return true;
    if (token == "Alt" && startsWith(previous, "Alt")) return true;
    if (token == "Ctrl" && startsWith(previous, "^")) return true;
    const bool shift = token == "Shft" || (token.size() >= 5 && token.substr(1, 4) == "Shft");
    return shift && startsWith(previous, "Sh");
}

// The editing keys of Editing mode: the cursor over a token, the deletion of one, the keys that
// end the loop, Alt-R. What the pass comes to goes to `out`; `token` is cleared where the key
// enters none. False when the key is not entered (or filtered) as a token.
bool editingKeyStep(EditingState& s, EditorContext context, std::uint16_t code, std::string& token,
                    PassOutcome& out) {
    switch (code) {
        case kbLeft:
            s.cursor = tokenLeft(s.text, s.cursor);
            return false;
        case kbRight:
            s.cursor = tokenRight(s.text, s.cursor);
            return false;
        case kbBack:
            if (s.cursor > 1) {
                const std::size_t from = tokenLeft(s.text, s.cursor);
                erase(s.text, from, s.cursor);
                s.cursor = s.text.empty() ? std::min<std::size_t>(from, 1) : from;
                out.redraw = true;
            }
            return false;
        case kbDel:
            if (s.cursor < s.text.size()) {
                const std::size_t to = tokenRight(s.text, s.cursor);
                erase(s.text, s.cursor, to);
                if (s.text.empty()) s.cursor = std::min<std::size_t>(s.cursor, 1);
                out.redraw = true;
            }
            return false;
        case kbEsc:
            out.ended = true;
            token.clear();
            return true;
        case kbEnter:
        case kbTab:
            out.ended = true;
            token.clear();
            return false;
        case kbUp:
        case kbDown:
            if (context != EditorContext::keyDefinition) return true;
            out.ended = true;
            token.clear();
            return false;
        case kbAltR:
            // A stripe-reader field has no key whose repeat it could toggle: ignored there.
            if (context == EditorContext::keyDefinition) {
                out.toggleRepeat = true;
                s.previousToken = "AltR";
            }
            token.clear();
            return false;
        default:
            return true;
    }
}

// Enters `token` at the cursor, unless the text would grow past the editor's limit; Key Entry
// mode then becomes Editing.
void insertTokenStep(EditingState& s, const std::string& token) {
    std::string candidate;
    std::size_t cursor;
    if (s.text.empty()) {
        candidate = kTokenDelimiter + token + kTokenDelimiter;
        cursor = candidate.size();
    } else {
        candidate = s.text.substr(0, s.cursor) + token + kTokenDelimiter + s.text.substr(s.cursor);
        cursor = s.cursor + token.size() + 1;
    }
    if (candidate.size() > kEditorTextLimit) return;
    s.text = std::move(candidate);
    s.cursor = cursor;
    if (s.mode == EditorMode::keyEntry) s.mode = EditorMode::editing;
}

}  // namespace

EditingState startEditing(std::string_view text) {
    EditingState s;
    s.text = std::string(text);
    s.mode =
        (text == "NUL" || trimBlanks(text).empty()) ? EditorMode::keyEntry : EditorMode::editing;
    s.cursor = s.text.size();
    return s;
}

PassOutcome editorPass(EditingState& s, EditorContext context, const EditorKey& key,
                       const SpecialMenu& specialMenu) {
    PassOutcome out;
    if (key.scrollToggled) {
        s.mode = static_cast<EditorMode>((static_cast<int>(s.mode) + 1) % 3);
        return out;  // the key is dropped
    }
    std::string token = key.token;
    bool accept = true;
    bool fromMenu = false;
    if (s.mode == EditorMode::special) {
        if (key.code == kCapturedScrollLock) {
            token.clear();
        } else {
            s.mode = EditorMode::editing;
            // A menu closed without a choice enters nothing.
            token = specialMenu ? specialMenu() : std::string();
            fromMenu = true;
        }
    } else if (s.mode == EditorMode::editing) {
        accept = editingKeyStep(s, context, key.code, token, out);
    }
    if (accept && filtered(token, s.previousToken, fromMenu, s.mode)) accept = false;
    if (accept) s.previousToken = token;
    if (!accept && !out.ended) return out;
    if (!token.empty() && !out.ended) insertTokenStep(s, token);
    out.redraw = true;
    return out;
}

}  // namespace talvo
