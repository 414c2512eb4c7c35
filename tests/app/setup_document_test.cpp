// Reading setup documents: a few hand-written fields are a whole setup, and every fault is named
// by its place in the document and the rule it breaks.
#include "setup_document.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/setup_file.h"
#include "setup_schema.h"

namespace talvo {
namespace {

using Errors = std::vector<std::string>;

TEST(SetupDocument, AFewKeysAreAWholeSetup) {
    // The two keys name their column differently, "col" and "column", and the definitions come
    // both as bracket text and as hex; either spelling has to reach the same setup fields.
    const SetupFromJson built = readSetupDocument(
        R"({"keyboard": {"type": 5}, "keys": [{"row": 1, "col": 1, "lower": "[F1]"},
            {"row": 7, "column": 12, "func2": {"hex": "46 75 6E 63 31"}, "keyCode": "5A"}],
            "stripeReader": {"dataPlayDelay": 9, "headerKey": "%"}})");
    ASSERT_EQ(built.errors, Errors{});
    KeyboardSetup want;
    want.newSetup();
    want.options.keyboardType = KeyboardType::cherry;
    want.keyAt(1, 1).lower() = keyToken("F1");
    // The hex bytes 46 75 6E 63 31 are the characters Func1 with no F9 around them, so the level
    // holds them as plain text and not as keyToken would write them.
    want.keyAt(7, 12).level(KeyLevel::func2) = "Func1";
    want.keyAt(7, 12).keyCode = "\x5A";
    // The document gives the number 9, but the setup keeps its delays as text.
    want.msr.dataPlayDelay = "9";
    want.msr.headerKey = keyToken("%");
    // Comparing the encoded files covers whatever a setup file stores, including the fields the
    // document leaves at their defaults.
    EXPECT_EQ(encodeSetupFile(built.setup), encodeSetupFile(want));
}

TEST(SetupDocument, TheEmptyDocumentIsANewSetup) {
    const SetupFromJson built = readSetupDocument("{}");
    ASSERT_EQ(built.errors, Errors{});
    KeyboardSetup fresh;
    fresh.newSetup();
    EXPECT_EQ(encodeSetupFile(built.setup), encodeSetupFile(fresh));
}

TEST(SetupDocument, FaultsNamedByPathAndRule) {
    struct Case {
        const char* document;
        Errors errors;
    };
    // Each list is complete and in the order expected. Fields of an object are reported
    // alphabetically: "version" is written first in its document but comes last in the errors. An
    // empty key lacks row and column, yet just the row is named. The 67 bytes of the long
    // definition are 30 characters with an F9 before each, 60 bytes, then F9 and Enter, 6 more,
    // and a closing F9. On the keyboard of type 4, key 1,5 gives just a shape and is not faulted,
    // while the definition on key 1,4 is.
    const Case cases[] = {
        // Not JSON, or a field given twice.
        {R"({"keys": [)",
         {"not JSON: line 1, column 11: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal"}},
        {R"({"keys": [{"row": 1, "col": 2, "row": 3}]})", {"keys[0].row: given twice"}},
        {R"({"keys": 1e999})", {"not JSON: number overflow parsing '1e999'"}},
        // The schema.
        {R"({"keys": [{"row": 1, "col": 1}, {}, {}, {"row": 9, "col": 1}]})",
         {"keys[1]: row is missing", "keys[2]: row is missing",
          "keys[3].row: 9 is not within 1 to 7"}},
        {"[]", {"document: [] is not an object"}},
        {R"({"version": 2, "keyboard": {"type": "5", "language": -1}})",
         {"keyboard.language: -1 is not within 0 to 255", "keyboard.type: \"5\" is not an integer",
          "version: 2 is not 1"}},
        {R"({"keys": [{"row": 1, "col": 1, "colour": 3}]})",
         {"keys[0]: \"colour\" is not a field here (fields: clear, col, column, func1, func2, "
          "keyCode, lower, positionCode, repeatLevels, row, shape)"}},
        {R"({"keys": [{"row": 1, "col": 1, "keyCode": "7G", "lower": 5, "shape": 64}]})",
         {"keys[0].keyCode: \"7G\" is not up to two bytes in hexadecimal (76 00)",
          "keys[0].lower: 5 is not a string, an object or null",
          "keys[0].shape: 64 is not within 0 to 60"}},
        {R"({"stripeReader": {"dataPlayDelay": "5 ms", "trailerKey": {"hex": "F9 0D F"}}})",
         {"stripeReader.dataPlayDelay: \"5 ms\" is not a number 0 to 255",
          "stripeReader.trailerKey.hex: \"F9 0D F\" is not up to 60 bytes in hexadecimal, "
          "separated by blanks (F9 46 31 F9)"}},
        // What the setup cannot take.
        {R"({"keyboard": {"keyDelayTime": "300"}})",
         {"keyboard.keyDelayTime: \"300\" is not within 0 to 255"}},
        {R"({"keys": [{"row": 1, "col": 1, "lower": "[Nope]"}, {"row": 1, "col": 2,
             "lower": "ab[F1"}, {"row": 1, "col": 3, "func1": "€"}]})",
         {"keys[0].lower: \"[Nope]\" holds a name in [] that names no key",
          "keys[1].lower: \"ab[F1\" ends inside [ ]",
          "keys[2].func1: \"€\" holds a character that code page 437 cannot hold"}},
        {R"({"keys": [{"row": 2, "col": 2, "lower": "123456789012345678901234567890[Enter]"}]})",
         {"keys[0].lower: \"123456789012345678901234567890[Enter]\" needs 67 bytes, more than "
          "the 60 a definition holds"}},
        {R"({"keys": [{"row": 2, "col": 2, "lower": {"text": "[F2]", "hex": "F9 46 31 F9"}}]})",
         {"keys[0].lower: text \"[F2]\" and hex \"F9 46 31 F9\" are different definitions; give "
          "one of them"}},
        {R"({"keys": [{"row": 2, "col": 2}, {"row": 2, "column": 2}, {"row": 3},
             {"row": 3, "col": 1, "column": 1}]})",
         {"keys[1]: key 2,2 is given twice (also keys[0])", "keys[2]: column is missing",
          "keys[3]: col and column both given; give one of them"}},
        {R"({"keyboard": {"type": 4}, "keys": [{"row": 2, "col": 5, "lower": "a"},
             {"row": 1, "col": 5, "shape": 4}, {"row": 1, "col": 4, "lower": "a"}]})",
         {"keys[2]: key 1,4 is outside the 4 x 4 pad of keyboard type 4, which keeps no "
          "definitions, key code or repeat flags for it"}},
        {R"({"keys": [{"row": 1, "col": 1, "shape": 16}, {"row": 1, "col": 12, "shape": 4}]})",
         {"keys[0].shape: 16 joins key 1,1 with a key outside the grid; a file holding it loads "
          "with every shape cleared"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readSetupDocument(c.document).errors, c.errors) << c.document;

    // 61 bytes; a long value is shown cut short.
    std::string hex = "F9";
    // The string starts with one byte, so counting from 1 to 60 makes 61, one more than a
    // definition holds.
    for (int i = 1; i < 61; ++i)
        hex += " F9";
    // The quoted value is cut after 37 characters, its opening quote included, and three dots
    // follow, 40 in all; the closing quote falls away with the rest.
    EXPECT_EQ(
        readSetupDocument(R"({"stripeReader": {"headerKey": {"hex": ")" + hex + "\"}}}").errors,
        Errors{"stripeReader.headerKey.hex: \"F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 ... is not "
               "up to 60 bytes in hexadecimal, separated by blanks (F9 46 31 F9)"});
}

// A key the schema refuses does not keep the other keys from being checked against the setup's own
// rules, so both kinds of fault come out of one reading.
TEST(SetupDocument, EveryFaultIsNamedUpToTwenty) {
    // A fault the schema finds and one of the setup, in one document.
    EXPECT_EQ(readSetupDocument(R"({"keys": [{"row": 9, "col": 1},
                                 {"row": 1, "col": 2, "lower": "[Nope]"}]})")
                  .errors,
              (Errors{"keys[0].row: 9 is not within 1 to 7",
                      "keys[1].lower: \"[Nope]\" holds a name in [] that names no key"}));

    // 30 faults: the first 20 by their place in the document, the others counted.
    std::string keys;
    // The comma goes before every element but the first, as JSON allows none after the last.
    for (int i = 0; i < 30; ++i)
        keys += std::string(i > 0 ? "," : "") + R"({"row": 9, "col": 1})";
    const SetupFromJson built = readSetupDocument(R"({"keys": [)" + keys + "]}");
    Errors first;
    for (int i = 0; i < 20; ++i)
        first.push_back("keys[" + std::to_string(i) + "].row: 9 is not within 1 to 7");
    EXPECT_EQ(built.errors, first);
    // 30 faults less the 20 listed; the rest is kept as a count, so the caller can still tell that
    // the list is not the whole of it.
    EXPECT_EQ(built.errorsLeftOut, 10u);
}

// Documents made to cost time, memory or stack: each is refused early with one message (or a
// few), and no message quotes more than a few dozen characters of a value.
TEST(SetupDocument, HostileDocumentsCostNoMoreThanASetup) {
    // 100000 arrays, one inside the other. A reader that recursed to the bottom could run out of
    // stack, so the refusal has to come at the depth limit.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string twiceAtEveryLevel;
    // Every object gives "a" twice, first as 1 and then as the next object, so each level has a
    // fault of its own on top of the nesting.
    for (int i = 0; i < 10000; ++i)
        twiceAtEveryLevel += R"({"a": 1, "a": )";
    twiceAtEveryLevel += "1" + std::string(10000, '}');
    std::string manyKeys = R"({"keys": [)";
    // Each of these keys also has a row out of range, yet the one message expected is about their
    // number: a grid of 7 rows and 12 columns has 84 keys, and keys[84], counted from 0, is the
    // 85th.
    for (int i = 0; i < 100000; ++i)
        manyKeys += std::string(i > 0 ? "," : "") + R"({"row": 9, "col": 1})";
    manyKeys += "]}";
    std::string longHex = "F9";
    for (int i = 1; i < 10000; ++i)
        longHex += " F9";
    // 1048576 characters. As a definition each takes two bytes, itself and the F9 before it, and
    // one F9 closes the whole: 2 x 1048576 + 1 = 2097153, the size named in the messages below.
    const std::string longText(1 << 20, 'a');
    std::string numbers = "1";
    // The list from 1 to 100000 is put inside two arrays where an integer belongs, so that writing
    // the value out in full for the message would be costly.
    for (int i = 2; i <= 100000; ++i)
        numbers += "," + std::to_string(i);

    // The path has eight indices, one for each level allowed; what lies deeper is not reported.
    const std::string nested =
        "[0][0][0][0][0][0][0][0]: nested more than 8 levels deep, where a "
        "setup document has 4";
    Errors twice;
    // The path grows by ".a" on each pass, from "a" to eight of them, which gives one "given
    // twice" for each level down to the limit. The depth message added after the loop is the ninth
    // and last.
    for (std::string path = "a"; twice.size() < 8; path += ".a")
        twice.push_back(path + ": given twice");
    twice.push_back(
        "a.a.a.a.a.a.a.a: nested more than 8 levels deep, where a setup document has 4");
    const struct {
        // A std::string rather than a literal, as these documents are put together while the test
        // runs.
        std::string document;
        Errors errors;
    } cases[] = {
        {deep, {nested}},
        {twiceAtEveryLevel, twice},
        {manyKeys,
         {"keys[84]: one key more than the 84 a keyboard has (a document gives each at most "
          "once)"}},
        {R"({"stripeReader": {"headerKey": {"hex": ")" + longHex + R"("}}})",
         {"stripeReader.headerKey.hex: \"F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 F9 ... is not up to "
          "60 bytes in hexadecimal, separated by blanks (F9 46 31 F9)"}},
        {R"({"keys": [{"row": 1, "col": 1, "lower": ")" + longText + R"("}]})",
         {"keys[0].lower: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... needs 2097153 bytes, more "
          "than the 60 a definition holds"}},
        {R"({"keys": [{"row": 1, "col": 1, "lower": {"text": ")" + longText +
             R"(", "hex": "F9"}}]})",
         {"keys[0].lower: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... needs 2097153 bytes, more "
          "than the 60 a definition holds"}},
        {R"({"keyboard": {")" + longText + R"(": 1}})",
         {"keyboard: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa... is not a field here (fields: "
          "keyClick, keyDelayTime, language, languageName, macroPlayDelay, type, typeName)"}},
        {R"({"keyboard": {"type": [[)" + numbers + "]]}}",
         {"keyboard.type: [[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15... is not an integer"}},
    };
    // The failure message shows the first 80 characters, since some of these documents are more
    // than a megabyte long.
    for (const auto& c : cases)
        EXPECT_EQ(readSetupDocument(c.document).errors, c.errors) << c.document.substr(0, 80);
}

TEST(SetupDocument, TheSchemaIsTheDocumentationsFile) {
    std::ifstream in(std::string(TALVO_SOURCE_DIR) + "/docs/setup.schema.json");
    // The braces matter: with parentheses the line could be read as the declaration of a function.
    // A file that cannot be opened leaves the text empty.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The comparison is exact, down to blanks and line ends, so the built-in schema and the file
    // under docs have to be changed together.
    EXPECT_EQ(setupSchemaText(), text);
    // parse throws on text that is not JSON, and at() on a missing field, which GoogleTest reports
    // as a failure of the test.
    const auto schema = nlohmann::json::parse(text);
    EXPECT_EQ(schema.at("$schema"), "http://json-schema.org/draft-07/schema#");
    EXPECT_EQ(schema.at("$id"), kSetupSchemaId);
}

}  // namespace
}  // namespace talvo
