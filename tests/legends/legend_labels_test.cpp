#include "legends/legend_labels.h"

#include <gtest/gtest.h>

#include "keys/definition_text.h"
#include "keys/keys_file_import.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

TEST(LegendLabels, GoodLinesGiveTheirKeysLegends) {
    const std::string file =
        "\xEF\xBB\xBF"  // a byte-order mark
        "1,1,TOTAL\r\n"
        "\r\n"
        " 2 , 3 , Tacos 4.50 ,Func1 \\, then 2\n"
        "3,4,Sub\\ntotal,Tax\\nVoid\n"
        "4,5,\\\\ \\x,,x\n"  // a backslash and what escapes nothing
        "5,6, \n"            // blank: the box stays empty
        "6,7,,only small\n"
        "7,8,first\n"
        "7,8,\xE2\x82\xAC 2\n"  // a later line wins; € is kept, beyond code page 437
        "7,12,\tTab\x1A"        // Ctrl-Z ends the text
        "1,2,never read\n";
    const LabelsFile labels = readLabels(file, test::newSetupOfType(KeyboardType::preh));
    EXPECT_TRUE(labels.errors.empty());
    const std::map<int, KeyLegend> want = {
        {keyNumber(1, 1), {"TOTAL", "", ""}},
        {keyNumber(2, 3), {"Tacos 4.50", "Func1 , then 2", ""}},
        {keyNumber(3, 4), {"Sub\ntotal", "Tax", "Void"}},
        {keyNumber(4, 5), {"\\ \\x", ",x", ""}},
        {keyNumber(5, 6), {"", "", ""}},
        {keyNumber(6, 7), {"", "only small", ""}},
        {keyNumber(7, 8), {"\xE2\x82\xAC 2", "", ""}},
        {keyNumber(7, 12), {"Tab", "", ""}},
    };
    EXPECT_EQ(labels.legends, want);
}

// Fields in double quotes as spreadsheets write them: commas and line breaks inside, "" for a
// quote; the escapes hold there too.
TEST(LegendLabels, QuotedFieldsAsSpreadsheetsWriteThem) {
    const std::string file =
        "1,1,\"Hot, chocolate\",2.50\r\n"
        "\"1\",\"2\",\"5\"\" pizza\",\"extra, cheese\"\r\n"
        "1,3,\"Sub\r\ntotal\",\"Tax\nVoid\"\n"  // line breaks inside: lines 3 to 5
        "1,4, \"quoted\" ,\"a\\nb\"\n"          // blanks around the quotes; \n inside
        "1,5,\"\"\n"                            // a quoted empty text: an empty box
        "1,6,5\" pizza,x\"y\n"                  // a quote inside a field is a character
        "1,7,\"\"\"quoted\"\"\"\n";
    const LabelsFile labels = readLabels(file, test::newSetupOfType(KeyboardType::preh));
    EXPECT_TRUE(labels.errors.empty());
    const std::map<int, KeyLegend> want = {
        {keyNumber(1, 1), {"Hot, chocolate", "2.50", ""}},
        {keyNumber(1, 2), {"5\" pizza", "extra, cheese", ""}},
        {keyNumber(1, 3), {"Sub\ntotal", "Tax", "Void"}},
        {keyNumber(1, 4), {"quoted", "a", "b"}},
        {keyNumber(1, 5), {"", "", ""}},
        {keyNumber(1, 6), {"5\" pizza", "x\"y", ""}},
        {keyNumber(1, 7), {"\"quoted\"", "", ""}},
    };
    EXPECT_EQ(labels.legends, want);

    // Lines are counted across a quoted line break; a quote never closed is an error.
    const LabelsFile bad = readLabels("1,1,\"a\nb\"\n9,1,x\n2,1,\"open\n3,1,x\n",
                                      test::newSetupOfType(KeyboardType::preh));
    ASSERT_EQ(bad.errors.size(), 2u);
    EXPECT_EQ(bad.errors[0].line, 3);
    EXPECT_EQ(keysErrorWords(bad.errors[0].what), "Row not in range");
    EXPECT_EQ(bad.errors[1].line, 4);
    EXPECT_EQ(keysErrorWords(bad.errors[1].what), "Closing quote missing");

    // A legend that begins with a quote is written in quotes, so that it reads back.
    EXPECT_EQ(labelsLine(1, 1, {"\"Hi\", he said", "\"x", ""}),
              "1,1,\"\"\"Hi\"\", he said\",\"\"\"x\"");
}

TEST(LegendLabels, CodePage437WhenNotUtf8) {
    // £ in code page 437; the tab a blank, not the glyph of its byte.
    const LabelsFile labels =
        readLabels("1,1,\x9C\t5\r\n", test::newSetupOfType(KeyboardType::preh));
    ASSERT_EQ(labels.legends.count(1), 1u);
    EXPECT_EQ(labels.legends.at(1).lower, "\xC2\xA3 5");
}

TEST(LegendLabels, BadLinesByNumberInTheKeysFileWords) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(2, 3).shape = 0x08, s.keyAt(2, 4).shape = 0x10;  // a wide cap
    const std::string file =
        "1,1,fine\n"
        "0,1,x\n"
        "8,13,x\n"
        "\n"
        "TOTAL\n"
        "1,5\n"
        "1,6,\n"
        "2,4,x\n"
        "1,7,x,one\\ntwo\\nthree\n";
    const LabelsFile labels = readLabels(file, s);
    std::vector<std::pair<int, std::string>> seen;
    for (const LabelsError& e : labels.errors)
        seen.emplace_back(e.line, keysErrorWords(e.what));
    const std::vector<std::pair<int, std::string>> want = {
        {2, "Row not in range"},
        {3, "Row not in range"},
        {3, "Column not in range"},
        {5, "Row not in range"},
        {5, "Column not in range"},
        {5, "Key value not specified"},
        {6, "Key value not specified"},
        {7, "Key value not specified"},
        {8, "Key is part of the cap at 2,3"},
        {9, "Small text of more than two lines"},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(labels.errors[0].what, " !!\r\rRow not in range !!\r");
    // The good line still reads; whether to use it is the caller's choice.
    EXPECT_EQ(labels.legends.size(), 1u);

    const LabelsFile pad =
        readLabels("1,1,x\n3,6,x\n", test::newSetupOfType(KeyboardType::slatePad));
    ASSERT_EQ(pad.errors.size(), 1u);
    EXPECT_EQ(pad.errors[0].line, 1);
    EXPECT_EQ(keysErrorWords(pad.errors[0].what), "Key not on the keypad");
}

// The starting file of a setup reads back to the legends the sheet would derive.
TEST(LegendLabels, StartingFileReadsBackToTheDerivedLegends) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    const auto define = [&](int row, int column, KeyLevel level, std::string_view bracket) {
        s.keyAt(row, column).level(level) =
            bracketToDefinition(bracket, KeyboardLanguage::usa).value();
    };
    define(1, 1, KeyLevel::lower, "VOID[Enter]");
    define(1, 2, KeyLevel::lower, "a,b\\c");
    define(1, 2, KeyLevel::func2, "[AltF4]");
    define(2, 3, KeyLevel::func1, "x");
    define(3, 1, KeyLevel::lower, "[F1]101[Enter]");
    define(3, 2, KeyLevel::lower, "[Shft]");  // the second cell of a wide cap: not printed
    s.keyAt(3, 1).shape = 0x08, s.keyAt(3, 2).shape = 0x10;
    const std::vector<std::string> lines = labelsLines(s);
    const std::vector<std::string> want = {"1,1,VOID", "1,2,a\\,b\\\\c,\\nAlt F4", "2,3,,x",
                                           "3,1,F1 101"};
    EXPECT_EQ(lines, want);
    std::string file;
    for (const std::string& l : lines)
        file += l + "\n";
    const LabelsFile back = readLabels(file, s);
    EXPECT_TRUE(back.errors.empty());
    for (const auto& [number, legend] : back.legends)
        EXPECT_EQ(legend, keyLegend(s.key(number), KeyboardLanguage::usa)) << number;
    EXPECT_EQ(back.legends.size(), 4u);
    // An empty box, and a text of several lines.
    EXPECT_EQ(labelsLine(5, 6, {}), "5,6, ");
    EXPECT_EQ(labelsLine(5, 7, {"Sub\ntotal", "", "x"}), "5,7,Sub\\ntotal,\\nx");
}

}  // namespace
}  // namespace talvo
