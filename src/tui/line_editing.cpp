/*
 * Applies keys and pasted text to a LineText that the caller passes in and gets back changed;
 * nothing is kept between calls. editLine does moves and deletions in place and hands other
 * typable keys to typeChar, which typeText also calls for each character of a paste. Typing is
 * tried on a copy and stored only when accepted, while a deletion is made first and put back if
 * the validator refuses the result.
 */
#include "tui/line_editing.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace talvo::tui {

namespace {

constexpr std::uint16_t kbCtrlY = 0x1519;  // clears the line

bool hasSelection(const LineText& line) {
    return line.selStart < line.selEnd;
}

void deleteSelection(LineText& line) {
    if (hasSelection(line)) {
        line.text.erase(static_cast<std::size_t>(line.selStart),
                        static_cast<std::size_t>(line.selEnd - line.selStart));
        // The old cursor may lie past the end of the shortened text.
        line.cursor = line.selStart;
    }
    line.selStart = line.selEnd = 0;
}

bool spaceAt(const LineText& line, int pos) {
    return line.text[static_cast<std::size_t>(pos)] == ' ';
}

// Passes spaces first, then the word: in "ab cd " the cursor goes from 6 to 5 and on to 3, the
// start of "cd".
void wordLeft(LineText& line) {
    while (line.cursor > 0 && spaceAt(line, line.cursor - 1))
        --line.cursor;
    while (line.cursor > 0 && !spaceAt(line, line.cursor - 1))
        --line.cursor;
}

// The reverse order of wordLeft, so it also stops at a word's start: in "ab cd" from 0 over 2 to
// 3.
void wordRight(LineText& line) {
    const int len = static_cast<int>(line.text.size());
    while (line.cursor < len && !spaceAt(line, line.cursor))
        ++line.cursor;
    while (line.cursor < len && spaceAt(line, line.cursor))
        ++line.cursor;
}

// A character the field takes; keys with a control character, Backspace's word and the grey
// keys' E0h prefix are not typed.
bool typable(const KeyData& key) {
    const std::uint8_t ch = key.charCode();
    // Ctrl+Backspace arrives as 0x0E7F, whose 7Fh passes the first test, so only the scan code
    // refuses it. The character E0h itself can be typed when its scan code is 0.
    return ch >= ' ' && key.scanCode() != 0x0E && !(ch == 0xE0 && key.scanCode() != 0);
}

// One typed character; false when it is refused (nothing changes then, the selection stays).
bool typeChar(LineText& line, char ch, std::size_t maxLen, const Validator* validator) {
    std::string next = line.text;
    int pos = line.cursor;
    if (hasSelection(line)) {
        next.erase(static_cast<std::size_t>(line.selStart),
                   static_cast<std::size_t>(line.selEnd - line.selStart));
        pos = line.selStart;
    }
    // Overwriting works in a full field because the length stays the same; at the end of the text
    // it turns into an insertion, which maxLen limits.
    if (line.overwrite && pos < static_cast<int>(next.size()))
        next[static_cast<std::size_t>(pos)] = ch;
    else if (next.size() < maxLen)
        next.insert(static_cast<std::size_t>(pos), 1, ch);
    else
        return false;
    if (validator && !validator->isValidInput(next)) return false;
    line.text = std::move(next);
    line.cursor = pos + 1;
    line.selStart = line.selEnd = 0;
    return true;
}

}  // namespace

LineKey editLine(LineText& line, const KeyData& key, std::size_t maxLen,
                 const Validator* validator) {
    const std::string before = line.text;
    const int beforeCursor = line.cursor;
    bool keepSelection = false;
    switch (key.keyCode) {
        case kbLeft:
            // May leave the text by one place, as may Right; the clamp at the end brings the
            // cursor back.
            --line.cursor;
            break;
        case kbRight:
            ++line.cursor;
            break;
        case kbHome:
            line.cursor = 0;
            break;
        case kbEnd:
            line.cursor = static_cast<int>(line.text.size());
            break;
        case kbCtrlLeft:
            wordLeft(line);
            break;
        case kbCtrlRight:
            wordRight(line);
            break;
        case kbBack:
            if (hasSelection(line)) {
                deleteSelection(line);
            } else if (line.cursor > 0) {
                line.text.erase(static_cast<std::size_t>(line.cursor - 1), 1);
                --line.cursor;
            }
            break;
        case kbDel:
            if (hasSelection(line))
                deleteSelection(line);
            else if (line.cursor < static_cast<int>(line.text.size()))
                line.text.erase(static_cast<std::size_t>(line.cursor), 1);
            break;
        case kbIns:
            line.overwrite = !line.overwrite;
            keepSelection = true;
            break;
        case kbCtrlY:
            line.text.clear();
            line.cursor = 0;
            break;
        default:
            if (!typable(key)) return LineKey::ignored;
            // A refused character keeps the selection, yet the key still counts as edited, so the
            // caller consumes it.
            keepSelection = !typeChar(line, static_cast<char>(key.charCode()), maxLen, validator);
            break;
    }
    // A deletion the validator refuses is undone.
    if (validator && line.text != before && !validator->isValidInput(line.text)) {
        line.text = before;
        line.cursor = beforeCursor;
    }
    if (!keepSelection) line.selStart = line.selEnd = 0;
    line.cursor = std::clamp(line.cursor, 0, static_cast<int>(line.text.size()));
    return LineKey::edited;
}

void typeText(LineText& line, std::string_view text, std::size_t maxLen,
              const Validator* validator) {
    for (const char ch : text) {
        // Any control character ends the paste, a tab as well as a line end. The cast keeps
        // characters from 128 up from comparing as negative where char is signed.
        if (static_cast<unsigned char>(ch) < ' ') break;
        if (!typeChar(line, ch, maxLen, validator)) break;
    }
}

}  // namespace talvo::tui
