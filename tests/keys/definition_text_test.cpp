#include "keys/definition_text.h"

#include <gtest/gtest.h>

#include "core/keyboard_setup.h"
#include "core/strings.h"

namespace talvo {
namespace {

using Tokens = std::vector<std::string>;

TEST(DefinitionText, TokensAndMacros) {
    const std::string text =
        "\xF9"
        "F1\xF9\xF9"
        "1\xF9"
        "2\xF9"
        "Enter\xF9";
    EXPECT_EQ(definitionTokens(text), (Tokens{"F1", "1", "2", "Enter"}));
    EXPECT_EQ(definitionToken(2, text), "1");
    EXPECT_EQ(definitionToken(5, text), "");
    EXPECT_TRUE(isMacroDefinition(text));
    EXPECT_FALSE(
        isMacroDefinition("\xF9"
                          "a\xF9"));
    EXPECT_EQ(definitionTokens("Func1"), (Tokens{"Func1"}));
    EXPECT_FALSE(isMacroDefinition("Func1"));
    std::string built;
    appendToken(built, "F1");
    appendToken(built, "a");
    EXPECT_EQ(built,
              "\xF9"
              "F1\xF9"
              "a\xF9");
}

TEST(DefinitionText, BracketForm) {
    struct Case {
        const char* bracket;
        Tokens tokens;
        int characterErrors;
        int nameErrors;
    };
    const Case cases[] = {
        {"[F1]12[Enter]", {"F1", "1", "2", "Enter"}, 0, 0},
        {"[[", {"["}, 0, 0},
        {"[[[", {"["}, 0, 0},
        {"[[[x]", {"[", "x"}, 0, 0},
        {"[Enter", {}, 0, 0},
        {"[]", {}, 0, 1},
        {"aA", {"a", "A"}, 0, 0},
        {"[f1]", {"f1"}, 0, 0},
        {"a\x82"
         "b",
         {"a", "b"},
         1,
         0},
        {"[Bogus]x", {"x"}, 0, 1},
        {"[a[b]", {}, 0, 1},
        {"]", {"]"}, 0, 0},
    };
    for (const Case& c : cases) {
        int chars = 0, names = 0;
        const auto def = bracketToDefinition(c.bracket, 0, [&](BracketError e) {
            (e == BracketError::invalidKeyCharacter ? chars : names)++;
            return true;
        });
        ASSERT_TRUE(def) << c.bracket;
        EXPECT_EQ(definitionTokens(*def), c.tokens) << c.bracket;
        EXPECT_EQ(chars, c.characterErrors) << c.bracket;
        EXPECT_EQ(names, c.nameErrors) << c.bracket;
    }
    // A stopping handler ends the conversion.
    EXPECT_FALSE(
        bracketToDefinition("a\x82"
                            "b",
                            0, [](BracketError) { return false; }));
    // The national table decides which characters are keys.
    EXPECT_EQ(bracketToDefinition("\x82", 5), "\xF9\x82\xF9");
    // The separator byte is never one, whatever the table says (found by fuzzing).
    for (std::uint16_t language = 0; language <= 8; ++language) {
        int chars = 0, names = 0;
        const auto def = bracketToDefinition("a\xF9[\xF9]", language, [&](BracketError e) {
            (e == BracketError::invalidKeyCharacter ? chars : names)++;
            return true;
        });
        EXPECT_EQ(def,
                  "\xF9"
                  "a\xF9")
            << language;
        EXPECT_EQ(chars, 1) << language;
        EXPECT_EQ(names, 1) << language;
    }
}

TEST(DefinitionText, LongTextsAreCutAtTheField) {
    DefinitionText field = *bracketToDefinition(std::string(20, '1'), 0);
    EXPECT_EQ(field.size(), 41u);
    field = *bracketToDefinition(std::string(30, '1'), 0);
    EXPECT_EQ(field.size(), 60u);
    EXPECT_EQ(field.at(59), '1');  // the last token lost its closing delimiter
}

TEST(DefinitionText, CuttingKeepsWholeTokens) {
    const std::string thirty = *bracketToDefinition(std::string(30, '1'), 0);  // 61 bytes
    const std::string exact = *bracketToDefinition("[F1]" + std::string(28, '1'), 0);
    const std::string enters = *bracketToDefinition("[Enter][Enter][Enter]", 0);  // 19 bytes
    struct Case {
        std::string text;
        std::size_t capacity;
        std::size_t kept;
    };
    const Case cases[] = {
        {thirty, 60, 59},                  // 29 keys and their closing delimiter
        {exact, 60, 60},                   // fits as it is
        {enters, 18, 13},                  // cut before the last whole name
        {enters, 12, 7},  {enters, 6, 0},  // not even one key fits
        {"", 60, 0},
    };
    for (const Case& c : cases) {
        const std::string cut = cutToWholeTokens(c.text, c.capacity);
        EXPECT_EQ(cut, c.text.substr(0, c.kept)) << c.capacity;
        if (!cut.empty()) {
            EXPECT_EQ(cut.back(), kTokenDelimiter);
        }
    }
}

TEST(DefinitionText, BracketFormRoundTrips) {
    const char* texts[] = {
        "\xF9"
        "F1\xF9"
        "1\xF9"
        "2\xF9"
        "Enter\xF9",
        "\xF9[\xF9"
        "x\xF9",
        "\xF9]\xF9",
        "\xF9"
        "Pad \x11\xC4\xD9\xF9",
        "\xF9 \xF9"
        "a\xF9",
        "\xF9#Left\xF9^c\xF9",
        "\xF9"
        "Delay\xF9",
    };
    for (const char* t : texts) {
        const auto bracket = definitionToBracket(t, 0);
        ASSERT_TRUE(bracket) << t;
        EXPECT_EQ(bracketToDefinition(*bracket, 0), t) << *bracket;
    }
    // Texts the bracket form cannot write exactly.
    const char* impossible[] = {"Func1",
                                "\xF9\xF9",
                                "\xF9"
                                "a\xF9\xF9"
                                "b\xF9",
                                "\xF9"
                                "F1",
                                "\xF9"
                                "Bogus\xF9",
                                "\xF9[x\xF9",
                                "\xF9"
                                "a]b\xF9"};
    for (const char* t : impossible)
        EXPECT_FALSE(definitionToBracket(t, 0)) << t;
}

}  // namespace
}  // namespace talvo
