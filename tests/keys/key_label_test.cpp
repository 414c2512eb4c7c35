/*
 * Checks two formatters: keyCellText, which fits a key's label into a cell of a given width, and
 * keyCodeText, which spells out a key code in a field of 24 characters. Both tests run a table of
 * inputs against exact texts. The key() helper stores raw definition bytes, so the cell table
 * decides for itself where separators, blanks and empty levels stand.
 */
#include "keys/key_label.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

KeyEntry key(std::string_view lower, std::string_view func1 = "", std::string_view func2 = "",
             std::uint8_t repeat = 0) {
    KeyEntry k;
    k.definition[0] = lower;
    k.definition[1] = func1;
    k.definition[2] = func2;
    k.repeatLevels = repeat;
    return k;
}

TEST(KeyLabel, CellTexts) {
    struct Case {
        KeyEntry key;
        std::size_t width;
        std::string text;
    };
    // Labels are centred with the odd blank on the right: F1 leaves 3 of 5 columns free, 1 before
    // it and 2 after. PrtScr needs 6 columns, so it becomes <#> at width 5 but shows in full at
    // width 11.
    const std::vector<Case> cases = {
        {key(""), 5, "     "},
        {key("", "", "", 1), 5, "    ."},
        {key("\xF9"
             "F1\xF9"),
         5, " F1  "},
        {key("\xF9"
             "Enter\xF9",
             "", "", 1),
         5, "Enter"},  // fills the cell: no dot
        {key("\xF9PrtScr\xF9"), 5, " <#> "},
        {key("\xF9PrtScr\xF9"), 11, "  PrtScr   "},
        {key("",
             "\xF9"
             "A\xF9"),
         5, " <#> "},
        {key("Func1"), 5, "Func1"},
        {key("Func1Tgl"), 5, " <#> "},
        {key("   ",
             "\xF9"
             "A\xF9"),
         5, "     "},  // blanks are the label
        {key("\xF9"
             "1\xF9"
             "2\xF9"),
         5,
         "\xF9"
         "1\xF9"
         "2\xF9"},
        {key("\xF9"
             "1\xF9"
             "2\xF9",
             "\xF9x\xF9"),
         5, " <#> "},
        {key("\xF9"
             "F1\xF9"
             "1\xF9"
             "2\xF9"
             "Enter\xF9"),
         11, "    <#>    "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCellText(c.key, c.width), c.text) << c.text;
}

TEST(KeyLabel, KeyCodeText) {
    struct Case {
        const char* code;
        // Given apart from the pointer because a code can hold a zero byte: 5A 00 would lose its
        // second byte if its length were counted up to the first zero.
        std::size_t size;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"\x1C\x18", 2, "Alt + Shift + $1C"},
        {"\x5A\x00", 2, "$5A"},
        {"\x05\x01", 2, "$05 + Rpt (R)"},
        {"\x05\x80", 2, "$05 + Special"},
        {"\x75\x24", 2, "CurPad + Ctrl + $75"},
        {"\xFF\xBD", 2, "CurPad + Ctrl + Alt + Sh"},  // every prefix and suffix, cut at 24
        {"\x2A", 1, "$2A"},
        {"", 0, "$00"},
    };
    for (const Case& c : cases) {
        const std::string text = keyCodeText(KeyCodeText(std::string_view(c.code, c.size)));
        EXPECT_EQ(text.size(), 24u);
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
        // The search starts behind the expected text and finds nothing when only padding follows,
        // so extra words after a correct beginning also fail.
        EXPECT_EQ(text.find_first_not_of(' ', c.text.size()), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace talvo
