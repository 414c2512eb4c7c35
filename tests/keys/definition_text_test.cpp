/*
 * Exercises the conversions between the stored form of a key definition, with key names set
 * between F9h bytes, and the bracket text a user writes, such as [F1]12[Enter]. Conversion to the
 * stored form reports errors through a handler that decides whether to go on. The result may then
 * be cut to the 60 bytes of a field, and the tests follow it back to text to show which
 * definitions survive the round trip and which cannot be written exactly.
 */
#include "keys/definition_text.h"

#include <gtest/gtest.h>

#include "core/keyboard_setup.h"
#include "core/strings.h"

namespace talvo {
namespace {

using Tokens = std::vector<std::string>;

TEST(DefinitionText, TokensAndMacros) {
    // The literals are split after \xF9 because a hex escape takes in every hex digit that
    // follows: "\xF9F1" would be read as one escape. The doubled F9h between F1 and 1 yields no
    // empty token.
    const std::string text =
        "\xF9"
        "F1\xF9\xF9"
        "1\xF9"
        "2\xF9"
        "Enter\xF9";
    EXPECT_EQ(definitionTokens(text), (Tokens{"F1", "1", "2", "Enter"}));
    // Tokens are counted from 1, and a number past the last one gives an empty string.
    EXPECT_EQ(definitionToken(2, text), "1");
    EXPECT_EQ(definitionToken(5, text), "");
    EXPECT_TRUE(isMacroDefinition(text));
    // A single key between delimiters is no macro; it takes more than one.
    EXPECT_FALSE(
        isMacroDefinition("\xF9"
                          "a\xF9"));
    // Text without any F9h is one token as a whole.
    EXPECT_EQ(definitionTokens("Func1"), (Tokens{"Func1"}));
    EXPECT_FALSE(isMacroDefinition("Func1"));
    std::string built;
    // The first token also brings the opening F9h; later ones share the delimiter already there
    // and add only their closing one.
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
    // A doubled [ stands for the key itself, so [[[x] is read as [[ and then [x]. A bracket that
    // is never closed is dropped with what follows it and raises no error, as in [Enter. An empty
    // or unknown name counts as one name error and adds no token, yet the text after it is still
    // converted: [Bogus]x keeps x. A ] outside brackets is an ordinary key.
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
        const auto def = bracketToDefinition(c.bracket, KeyboardLanguage::usa, [&](BracketError e) {
            (e == BracketError::invalidKeyCharacter ? chars : names)++;
            // Returning true lets the conversion go on past the error, so one run can count them
            // all.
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
                            KeyboardLanguage::usa, [](BracketError) { return false; }));
    // The national table decides which characters are keys.
    EXPECT_EQ(bracketToDefinition("\x82", KeyboardLanguage::france), "\xF9\x82\xF9");
    // The separator byte is never one, whatever the table says (found by fuzzing).
    for (std::uint16_t language = 0; language <= 8; ++language) {
        int chars = 0, names = 0;
        const auto def =
            bracketToDefinition("a\xF9[\xF9]", languageOfNumber(language), [&](BracketError e) {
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
    // n one-character keys take 2n + 1 bytes: 20 give 41, and 30 give 61, one more than the field
    // holds.
    DefinitionText field = *bracketToDefinition(std::string(20, '1'), KeyboardLanguage::usa);
    EXPECT_EQ(field.size(), 41u);
    field = *bracketToDefinition(std::string(30, '1'), KeyboardLanguage::usa);
    EXPECT_EQ(field.size(), 60u);
    EXPECT_EQ(field.at(59), '1');  // the last token lost its closing delimiter
}

TEST(DefinitionText, AFieldCutsAtByteSixtyButNeverInsideAKeyName) {
    const std::string digits26(26, '7');
    struct Case {
        std::string bracket;
        Tokens tokens;  // what the field keeps
        std::size_t size;
        bool keysLost;
    };
    const Tokens enters(10, "Enter");
    Tokens f1Digits = {"F1"};
    f1Digits.insert(f1Digits.end(), 26, "7");
    Tokens f1Ones = {"F1"};
    f1Ones.insert(f1Ones.end(), 28, "1");
    // Size is the length after the cut. F1 with its two delimiters takes 4 bytes and 26 digits
    // take 52 more, which makes 56; Enter would fill bytes 57 to 61, so the cut at 60 falls inside
    // it and the text goes back to 56. keysLost tells whether a whole key went, and stays false
    // when only the last closing F9h did.
    const Case cases[] = {
        {std::string(20, 'a'), Tokens(20, "a"), 41, false},
        // 61 bytes: the cut takes only the closing F9h of the last key.
        {std::string(30, 'a'), Tokens(30, "a"), 60, false},
        {"[Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter]", enters, 60,
         false},
        {"[F1]" + std::string(28, '1'), f1Ones, 60, false},  // exactly full
        {std::string(31, 'a'), Tokens(30, "a"), 60, true},
        {std::string(40, 'a'), Tokens(30, "a"), 60, true},
        // Byte 60 inside "Enter": back to the separator before it.
        {"[F1]" + digits26 + "[Enter]", f1Digits, 56, true},
        {"", {}, 0, false},
    };
    for (const Case& c : cases) {
        const std::string converted = *bracketToDefinition(c.bracket, KeyboardLanguage::usa);
        const FittedDefinition fitted = fitDefinition(converted, DefinitionText::kCapacity);
        EXPECT_EQ(fitted.text.size(), c.size) << c.bracket;
        EXPECT_EQ(fitted.keysLost, c.keysLost) << c.bracket;
        // What is kept is a plain prefix of the converted text; nothing is rewritten or closed
        // after the cut.
        EXPECT_EQ(converted.substr(0, fitted.text.size()), fitted.text) << c.bracket;
        EXPECT_EQ(definitionTokens(fitted.text), c.tokens) << c.bracket;
        // A keys-file line writes each back, the cut one too.
        const auto back = definitionToKeysText(fitted.text, KeyboardLanguage::usa);
        ASSERT_TRUE(back) << c.bracket;
        // Converting back restores the missing closing F9h, giving 61 bytes again for a cut text,
        // so it has to be fitted once more before the two can be compared.
        EXPECT_EQ(fitDefinition(*bracketToDefinition(*back, KeyboardLanguage::usa), 60).text,
                  fitted.text);
    }
    // No key name fits: nothing is kept.
    EXPECT_EQ(fitDefinition("\xF9"
                            "Enter\xF9",
                            4)
                  .text,
              "");
    // The strict bracket form converts to these very bytes; the keys file's takes the cut.
    const std::string thirty =
        fitDefinition(*bracketToDefinition(std::string(30, 'a'), KeyboardLanguage::usa), 60).text;
    // Thirty bracketed keys would convert to 61 bytes, not to these 60, so the strict form
    // refuses.
    EXPECT_FALSE(definitionToBracket(thirty, KeyboardLanguage::usa));
    EXPECT_EQ(definitionToKeysText(thirty, KeyboardLanguage::usa), std::string(30, 'a'));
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
        const auto bracket = definitionToBracket(t, KeyboardLanguage::usa);
        ASSERT_TRUE(bracket) << t;
        EXPECT_EQ(bracketToDefinition(*bracket, KeyboardLanguage::usa), t) << *bracket;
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
    // Each would come back changed or not at all: a doubled F9h between keys returns as a single
    // one, F1 without its closing F9h gains it, Bogus is no key name, and the ] in a]b would end
    // the bracket early.
    for (const char* t : impossible)
        EXPECT_FALSE(definitionToBracket(t, KeyboardLanguage::usa)) << t;
}

}  // namespace
}  // namespace talvo
