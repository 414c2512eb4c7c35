// The one-line field's editing step: each row applies keys to a text with the cursor (|) and
// the selection ([...]) marked, and gives the text after.
#include "tui/line_editing.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_codes.h"

namespace talvo::tui {
namespace {

// "ab|c" has the cursor before c; "[ab]c" has ab selected with the cursor at its end.
LineText parse(std::string_view marked) {
    LineText line;
    for (const char c : marked) {
        // Marks are not copied into the text, so a mark's position is the number of real
        // characters before it: "a[bc]" gives selStart 1 and both selEnd and cursor 3.
        const int at = static_cast<int>(line.text.size());
        if (c == '|') {
            line.cursor = at;
        } else if (c == '[') {
            line.selStart = at;
        } else if (c == ']') {
            line.selEnd = line.cursor = at;
        } else {
            line.text += c;
        }
    }
    return line;
}

std::string show(const LineText& line) {
    std::string out;
    // Runs one step past the last character so that a mark at the end of the text is written too.
    for (int i = 0; i <= static_cast<int>(line.text.size()); ++i) {
        if (line.selStart < line.selEnd && i == line.selStart) out += '[';
        if (line.selStart < line.selEnd && i == line.selEnd) out += ']';
        // A ']' already stands for a cursor at the selection's end. A cursor anywhere else is
        // still written, so a row fails if the cursor and the selection drift apart.
        if (i == line.cursor && !(line.selStart < line.selEnd && i == line.selEnd)) out += '|';
        if (i < static_cast<int>(line.text.size())) out += line.text[static_cast<std::size_t>(i)];
    }
    return out;
}

KeyData key(std::uint16_t code) {
    return KeyData{code, 0, false};
}
KeyData typed(char c) {
    // Without the cast, a character above 0x7F would be sign-extended where char is signed, and
    // 0x82 would become the key code 0xFF82.
    return key(static_cast<std::uint8_t>(c));
}

TEST(LineEditing, KeysMoveDeleteAndTypeAsAFieldDoes) {
    struct Row {
        const char* before;
        std::vector<KeyData> keys;
        std::size_t maxLen;
        const char* after;
    };
    // Word moves stop at the start of a word and pass over whole runs of spaces: from "three" at
    // 9, Ctrl-Left goes to "two" at 4. The length limit applies to the result of a key, so a full
    // line still accepts a character that replaces a selection or overwrites another.
    const std::vector<Row> rows = {
        {"ab|c", {key(kbLeft), key(kbLeft), key(kbLeft)}, 10, "|abc"},
        {"ab|c", {key(kbRight), key(kbRight)}, 10, "abc|"},
        {"ab|c", {key(kbHome)}, 10, "|abc"},
        {"|abc", {key(kbEnd)}, 10, "abc|"},
        {"one two  three|", {key(kbCtrlLeft)}, 20, "one two  |three"},
        {"one two  |three", {key(kbCtrlLeft)}, 20, "one |two  three"},
        {"|one two", {key(kbCtrlRight)}, 20, "one |two"},
        {"ab|c", {key(kbBack)}, 10, "a|c"},
        {"|abc", {key(kbBack)}, 10, "|abc"},
        {"ab|c", {key(kbDel)}, 10, "ab|"},
        {"[abc]", {key(kbDel)}, 10, "|"},
        {"a[bc]", {key(kbBack)}, 10, "a|"},
        {"ab|c", {key(0x1519)}, 10, "|"},  // Ctrl-Y clears
        {"ab|", {typed('x'), typed('y')}, 10, "abxy|"},
        {"[abc]", {typed('x')}, 10, "x|"},              // typing replaces the selection
        {"abc|", {typed('x')}, 3, "abc|"},              // full: refused
        {"[abc]", {typed('x')}, 3, "x|"},               // full, but the selection goes
        {"a|bc", {key(kbIns), typed('x')}, 3, "ax|c"},  // overwrite
        {"abc|", {key(kbIns), typed('x')}, 3, "abc|"},  // overwrite at the end of a full line
    };
    for (const Row& row : rows) {
        LineText line = parse(row.before);
        // The keys of a row act on the same line, which is how kbIns affects the character typed
        // after it.
        for (const KeyData& k : row.keys)
            editLine(line, k, row.maxLen, nullptr);
        EXPECT_EQ(show(line), row.after) << row.before;
    }
}

TEST(LineEditing, OtherKeysGoOnAndTheValidatorRefusesText) {
    LineText line = parse("12|");
    // The result ignored tells the caller that the key is still free for other uses, such as
    // closing a dialog or moving to the next field.
    EXPECT_EQ(editLine(line, key(kbEnter), 5, nullptr), LineKey::ignored);
    EXPECT_EQ(editLine(line, key(kbF1), 5, nullptr), LineKey::ignored);
    EXPECT_EQ(editLine(line, key(kbTab), 5, nullptr), LineKey::ignored);

    const RangeValidator range(0, 255);
    // A character the validator refuses still counts as edited: the field has used up the key, and
    // only the text stays as it was.
    EXPECT_EQ(editLine(line, typed('x'), 5, &range), LineKey::edited);
    EXPECT_EQ(show(line), "12|");
    editLine(line, typed('5'), 5, &range);
    EXPECT_EQ(show(line), "125|");
}

TEST(LineEditing, TypedTextStopsAtTheFirstRefusedCharacter) {
    const RangeValidator range(0, 999);
    LineText line = parse("|");
    typeText(line, "12a3", 5, &range);
    // The 3 would be valid by itself, but nothing after the refused letter is taken, so the result
    // is not "123".
    EXPECT_EQ(show(line), "12|");
    LineText plain = parse("[old]");
    typeText(plain, "new text", 5, nullptr);
    // The selected text goes first, which leaves room for all five characters of the limit.
    EXPECT_EQ(show(plain), "new t|");
    LineText lines = parse("|");
    typeText(lines, "ab\ncd", 10, nullptr);
    // A line break ends the text even with no validator and with room to spare.
    EXPECT_EQ(show(lines), "ab|");
}

}  // namespace
}  // namespace talvo::tui
