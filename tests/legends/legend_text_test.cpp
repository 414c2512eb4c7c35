#include "legends/legend_text.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(LegendText, UpperLevelsAsPrinted) {
    struct Case {
        std::string definition;
        std::string printed;  // UTF-8
    };
    const Case cases[] = {
        {"", ""},
        {"\xF9"
         "F1\xF9",
         "F1"},
        {"\xF9"
         "F1\xF9"
         "1\xF9"
         "2\xF9"
         "Enter\xF9",
         "[F1]12[Enter]"},
        {"\xF9[\xF9", "["},
        {"\xF9"
         "a\xF9[\xF9",
         "a[["},
        {"Func1", "Func1"},
        {"\xF9"
         "Pad \x11\xC4\xD9\xF9",
         "Pad \xE2\x97\x84\xE2\x94\x80\xE2\x94\x98"},  // Pad ◄─┘
        {"\xF9\x18\xF9"
         "a\xF9",
         "\xE2\x86\x91"
         "a"},  // ↑a: the arrow key's character
        {"\xF9"
         "Bogus\xF9"
         "a\xF9",
         "\xE2\x88\x99"
         "Bogus\xE2\x88\x99"
         "a\xE2\x88\x99"},                         // as stored
        {"\xF9\xF9", "\xE2\x88\x99\xE2\x88\x99"},  // the empty token: no bracket form
    };
    for (const Case& c : cases)
        EXPECT_EQ(upperLegend(c.definition, 0), c.printed) << c.definition;
}

TEST(LegendText, TheLabelInUnicode) {
    KeyEntry k;
    k.lower() =
        "\xF9"
        "1\xF9"
        "2\xF9";
    EXPECT_EQ(keyLegend(k, 0).lower,
              "\xE2\x88\x99"
              "1\xE2\x88\x99"
              "2\xE2\x88\x99");
    EXPECT_FALSE(keyLegend(k, 0).hasFuncLines());
    k.level(KeyLevel::func2) =
        "\xF9"
        "Enter\xF9";
    const KeyLegend legend = keyLegend(k, 0);
    EXPECT_EQ(legend.lower, "<#>");
    EXPECT_EQ(legend.func1, "");
    EXPECT_EQ(legend.func2, "Enter");
    EXPECT_TRUE(legend.hasFuncLines());
}

}  // namespace
}  // namespace talvo
