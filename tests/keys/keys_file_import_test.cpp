/*
 * Checks how lines of the form row,column,level,definition get into a KeyboardSetup, from the bare
 * merge up to files and pasted text. The Merge helper runs mergeKeysLines with callbacks that
 * record errors and warnings, so those tests need no user interface. The later tests go through
 * importKeysFile and mergePastedKeys, with scripted answers where a box is expected, and compare
 * the box texts. A file import keeps the good lines stored before a stop, while a paste with a bad
 * line changes nothing.
 */
#include "keys/keys_file_import.h"

#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "keys/definition_text.h"
#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

using Tokens = std::vector<std::string>;
using test::ScriptedUi;
using test::TestContext;

struct Reported {
    int line;
    std::string words;
};

// Runs one merge in its constructor and keeps the outcome for the checks. The setup starts from
// newSetup, so a key that no line names holds its new-setup value.
struct Merge {
    KeyboardSetup setup;
    std::vector<Reported> errors;
    std::vector<Reported> warnings;
    bool completed = false;
    explicit Merge(std::vector<std::string> lines, int stopAt = 0) {
        setup.newSetup();
        completed = mergeKeysLines(
            setup, lines,
            [&](int line, std::string_view what) {
                errors.push_back({line, keysErrorWords(what)});
                // The count is at least 1 once the error is pushed, so a stopAt of 0 never matches
                // and the merge runs to its end. With stopAt 1 the first error returns false,
                // which stops it.
                return static_cast<int>(errors.size()) != stopAt;
            },
            [&](int line, std::string_view what) {
                warnings.push_back({line, keysErrorWords(what)});
            });
    }
    Tokens tokens(int row, int col, KeyLevel level) const {
        return definitionTokens(setup.keyAt(row, col).level(level));
    }
};

TEST(KeysImport, LinesAreStoredByRowColumnAndLevel) {
    // Only the first three commas split a line, so "7,12,3,a,b" keeps its fourth comma as a key. A
    // doubled [[ stands for one bracket, and empty or blank lines are passed over without an
    // error.
    const Merge m({"1,1,1,[F1]abc[Enter]", "2,3,2,[[x", "1,2,3", "", "  ", "7,12,3,a,b"});
    EXPECT_TRUE(m.completed);
    EXPECT_TRUE(m.errors.empty());
    EXPECT_EQ(m.tokens(1, 1, KeyLevel::lower), (Tokens{"F1", "a", "b", "c", "Enter"}));
    EXPECT_EQ(m.tokens(2, 3, KeyLevel::func1), (Tokens{"[", "x"}));
    EXPECT_EQ(m.tokens(1, 2, KeyLevel::func2), (Tokens{"3"}));
    EXPECT_EQ(m.tokens(7, 12, KeyLevel::func2), (Tokens{"a", ",", "b"}));
}

TEST(KeysImport, BadLinesAreReportedWithTheirNumbers) {
    const Merge m({"8,1,1,a", "", "1,1,1,", "0,13,4,x",
                   "1,1,2,a\x82"
                   "b",
                   "x,y,z,[Nope]c", "1,3,1," + std::string(40, '1')});
    EXPECT_TRUE(m.completed);
    const std::vector<std::pair<int, std::string>> want = {
        {1, "Row not in range"},       {3, "Key value not specified"},
        {4, "Row not in range"},       {4, "Column not in range"},
        {4, "Key level not in range"}, {5, "Invalid Key character input"},
        {6, "Row not in range"},       {6, "Column not in range"},
        {6, "Key level not in range"}, {6, "Invalid key input in []"},
    };
    ASSERT_EQ(m.errors.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(m.errors[i].line, want[i].first) << i;
        EXPECT_EQ(m.errors[i].words, want[i].second) << i;
    }
    EXPECT_TRUE(m.setup.keyAt(8 - 7, 1).lower().empty());  // the row-8 line stored nothing
    EXPECT_TRUE(m.setup.keyAt(1, 1).lower().empty());      // emptied by "1,1,1,"
    // A bad character is reported and left out, but the keys around it are stored when the merge
    // goes on.
    EXPECT_EQ(m.tokens(1, 1, KeyLevel::func1), (Tokens{"a", "b"}));
    // Each 1 takes two bytes, a separator and the character, so 40 of them need 81 with the
    // closing separator. The first 60 bytes hold 30 whole keys.
    EXPECT_EQ(m.setup.keyAt(1, 3).lower().size(), 60u);  // cut at byte 60
}

TEST(KeysImport, LongDefinitionsAreCutAtByteSixtyWithAWarningWhereAKeyIsLost) {
    const std::string tenEnters =
        "[Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter][Enter]"
        "[Enter]";  // 61 bytes converted
    // Converted sizes decide each outcome. Thirty 1s take 30 * 2 + 1 = 61 bytes, and F1 with 28 2s
    // takes 3 + 56 + 1 = 60. F1 with 26 5s fills 55 bytes, so the 6 bytes of a separator and Enter
    // cross the limit at 61. Thirty-one 6s take 63 bytes, and the last one is lost.
    const Merge m({"1,1,1," + std::string(30, '1'), "1,2,1,[F1]" + std::string(28, '2'),
                   "1,3,2," + tenEnters, "9,1,1," + std::string(40, '4'),
                   "1,4,1,[F1]" + std::string(26, '5') + "[Enter]",
                   "1,5,3," + std::string(31, '6')});
    EXPECT_TRUE(m.completed);
    // Only the closing separator is cut: every key stays, and no warning.
    EXPECT_EQ(m.tokens(1, 1, KeyLevel::lower), Tokens(30, "1"));
    EXPECT_EQ(m.setup.keyAt(1, 1).lower().size(), 60u);
    EXPECT_EQ(m.setup.keyAt(1, 2).lower().size(), 60u);  // exactly full
    EXPECT_EQ(m.tokens(1, 3, KeyLevel::func1), Tokens(10, "Enter"));
    // Byte 60 inside "Enter": cut back to the key before; a key lost past byte 60.
    Tokens f1Fives = {"F1"};
    f1Fives.insert(f1Fives.end(), 26, "5");
    EXPECT_EQ(m.tokens(1, 4, KeyLevel::lower), f1Fives);
    EXPECT_EQ(m.tokens(1, 5, KeyLevel::func2), Tokens(30, "6"));
    ASSERT_EQ(m.warnings.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m.warnings[i].line, i == 0 ? 5 : 6);
        EXPECT_EQ(m.warnings[i].words, "Key definition too long, cut after the last whole key");
    }
    ASSERT_EQ(m.errors.size(), 1u);  // the row error only: a line never stored is not cut
    EXPECT_EQ(m.errors[0].line, 4);
}

TEST(KeysImport, StoppingKeepsEarlierLinesOnly) {
    const Merge m({"1,1,1,a", "1,2,1,b\x82", "1,3,1,c"}, 1);
    EXPECT_FALSE(m.completed);
    EXPECT_EQ(m.tokens(1, 1, KeyLevel::lower), (Tokens{"a"}));
    EXPECT_TRUE(m.setup.keyAt(1, 2).lower().empty());
    EXPECT_TRUE(m.setup.keyAt(1, 3).lower().empty());
}

TEST(KeysImport, InteractiveAnswersAndUnreadableFile) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    // The file is written as KEYS.TXT but asked for as keys.txt, so the import has to find it
    // whatever the case of the letters.
    t.tp.dir.write("KEYS.TXT", "9,1,1,a\r\n1,1,1,ok\r\n9,9,9,x\r\n1,2,1,late\r\n");
    t.ctx.options.keysFileName = "keys.txt";
    ui.answers = {Answer::ok, Answer::cancel};
    EXPECT_FALSE(importKeysFile(t.ctx));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text,
              "Error !! Keys input file error in line 1 !!\r\rRow not in range !!\r");
    EXPECT_EQ(ui.boxes[1].text,
              "Error !! Keys input file error in line 3 !!\r\rRow not in range !!\r");
    EXPECT_EQ(definitionTokens(t.ctx.setup.keyAt(1, 1).lower()), (Tokens{"o", "k"}));
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 2).lower().empty());

    ui.boxes.clear();
    t.ctx.options.keysFileName = "missing.txt";
    EXPECT_FALSE(importKeysFile(t.ctx));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error !! \r\rError reading keys input file.");
}

TEST(KeysImport, ACutDefinitionIsAWarningThatLetsTheImportGoOn) {
    // Thirty-one keys need 31 * 2 + 1 = 63 bytes, so the last a is lost. The second line shows
    // whether the import went on after the warning.
    const std::string keys = "1,1,1," + std::string(31, 'a') + "\r\n1,2,1,b\r\n";
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    t.tp.dir.write("K.TXT", keys);
    t.ctx.options.keysFileName = "K.TXT";
    ui.answers = {Answer::cancel};  // the box has no Cancel: nothing stops
    EXPECT_TRUE(importKeysFile(t.ctx));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Keys input file warning in line 1 !!\r\rKey definition too long, cut after the last "
              "whole key !!\r");
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::warning);
    EXPECT_EQ(ui.boxes[0].buttons, kButtonOK);
    EXPECT_TRUE(ui.boxes[0].placed);
    EXPECT_TRUE(t.tp.speaker.tones().empty());  // no error beep
    EXPECT_EQ(definitionTokens(t.ctx.setup.keyAt(1, 2).lower()), (Tokens{"b"}));

    // Quiet mode suppresses the warning but not the cut: the import succeeds, prints nothing and
    // still stores 60 bytes.
    TestContext quiet;
    quiet.ctx.options.quietMode = true;
    quiet.tp.dir.write("K.TXT", keys);
    quiet.ctx.options.keysFileName = "K.TXT";
    EXPECT_TRUE(importKeysFile(quiet.ctx));
    EXPECT_EQ(quiet.tp.output, "");
    EXPECT_EQ(quiet.ctx.setup.keyAt(1, 1).lower().size(), 60u);
}

TEST(KeysPaste, OneDefinitionAloneGoesToTheGivenKeysLowerLevel) {
    using Lines = std::vector<std::string>;
    // The key given to the call is row 2, column 5, hence the added prefix "2,5,1,". It is added
    // when just one line has content and that line lacks three leading numbers: "1,2" is a
    // definition, "1,2,3" is already a full line. CR, LF and CR LF each end a line, and an end of
    // line at the very end opens no further line.
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"[F1]abc", {"2,5,1,[F1]abc"}},
        {"[F1]abc\r\n", {"2,5,1,[F1]abc"}},
        {"\n a,b \n\n", {"", "2,5,1, a,b ", ""}},  // blanks and commas are keys
        {"1,2", {"2,5,1,1,2"}},
        {"1,2,3", {"1,2,3"}},  // a line with its prefix (the text 3)
        {" 1 , 2 , 3 ,x", {" 1 , 2 , 3 ,x"}},
        {"-1,2,1,x", {"-1,2,1,x"}},  // a bad row, reported as such
        {"1,1,1,a\r2,2,2,b", {"1,1,1,a", "2,2,2,b"}},
        {"a\rb", {"a", "b"}},  // several lines are keys-file lines, each with its prefix
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pastedKeysLines(c.text, 2, 5), c.lines) << c.text;
}

TEST(KeysPaste, ABadLineChangesNothingAndEveryGoodPasteIsMerged) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    t.ctx.setup.keyAt(1, 1).lower() = "\xF9q\xF9";
    const KeyboardSetup before = t.ctx.setup;
    EXPECT_FALSE(mergePastedKeys(t.ctx, {"1,1,1,a", "9,1,1,b", "1,2,1,c"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Error !! Keys input file error in line 2 !!\r\rRow not in range !!\r");
    EXPECT_EQ(encodeSetupFile(t.ctx.setup), encodeSetupFile(before));

    ui.boxes.clear();
    ui.answers = {Answer::cancel};  // Cancel stops the checks at the first bad line
    EXPECT_FALSE(mergePastedKeys(t.ctx, {"0,1,1,a", "9,1,1,b"}));
    EXPECT_EQ(ui.boxes.size(), 1u);

    ui.boxes.clear();
    EXPECT_TRUE(mergePastedKeys(t.ctx, {"1,1,1,a", "1,2,2," + std::string(31, 'b')}));
    EXPECT_EQ(definitionTokens(t.ctx.setup.keyAt(1, 1).lower()), (Tokens{"a"}));
    EXPECT_EQ(definitionTokens(t.ctx.setup.keyAt(1, 2).level(KeyLevel::func1)), Tokens(30, "b"));
    ASSERT_EQ(ui.boxes.size(), 1u);  // the cut definition, after the merge
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::warning);
}

TEST(KeysImport, Utf8AndCp437FilesBothWorkWithOrWithoutAByteOrderMark) {
    // The same three glyphs in two encodings: three bytes each in UTF-8, one byte each in CP437.
    // The bytes C4 D9 are not valid UTF-8, so the contents can tell the encodings apart.
    const std::string utf8 = "1,1,1,[Pad \xE2\x97\x84\xE2\x94\x80\xE2\x94\x98]\n";  // glyphs
    const std::string cp437 = "1,1,1,[Pad \x11\xC4\xD9]\n";                         // bytes
    const std::string mark = "\xEF\xBB\xBF";
    // A byte order mark before CP437 text is the hard case: the mark must go, yet it must not
    // force the rest to be read as UTF-8. All four files end in the same stored bytes.
    for (const std::string& file : {utf8, cp437, mark + utf8, mark + cp437}) {
        TestContext t;
        t.tp.dir.write("K.TXT", file);
        t.ctx.options.keysFileName = "K.TXT";
        t.ctx.options.quietMode = true;
        EXPECT_TRUE(importKeysFile(t.ctx));
        EXPECT_EQ(t.ctx.setup.keyAt(1, 1).lower(), "\xF9Pad \x11\xC4\xD9\xF9");
    }
}

}  // namespace
}  // namespace talvo
