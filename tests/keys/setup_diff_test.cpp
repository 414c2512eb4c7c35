/*
 * Checks diffSetups, which lists the differences between two setups as text, "-" for the first
 * setup's value and "+" for the second's. The pair tests start from two equal new setups and
 * change one or both, so the expected lines hold nothing but the case's own changes. The last test
 * decodes first-generation bytes, encodes the result as a setup file and reads it back, using an
 * empty diff as proof that the conversion kept what the diff compares.
 */
#include "keys/setup_diff.h"

#include <gtest/gtest.h>

#include "core/setup_file.h"
#include "support/old_setup_record.h"

namespace talvo {
namespace {

using Lines = std::vector<std::string>;
using test::oldRecord;

KeyboardSetup fresh() {
    KeyboardSetup s;
    s.newSetup();
    return s;
}

std::string token(std::string_view name) {
    return keyToken(name);
}

TEST(SetupDiff, PairsOfSetups) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // that captured a variable would not convert.
        void (*before)(KeyboardSetup&);
        void (*after)(KeyboardSetup&);
        Lines lines;
    };
    const auto none = [](KeyboardSetup&) {};
    const Case cases[] = {
        {"equal", none, none, {}},
        {"one key changed",
         [](KeyboardSetup& s) { s.keyAt(2, 5).lower() = token("F1"); },
         [](KeyboardSetup& s) { s.keyAt(2, 5).lower() = token("F2"); },
         {"- 2,5,1,[F1]", "+ 2,5,1,[F2]"}},
        {"a level added and one removed",
         [](KeyboardSetup& s) { s.keyAt(7, 12).level(KeyLevel::func2) = token("Enter"); },
         [](KeyboardSetup& s) {
             // The 1 and the 2 bring only their closing separators, since the separator that ends
             // one key also opens the next. The literals are split so that the 2 is not read as
             // part of the hex escape.
             s.keyAt(1, 1).level(KeyLevel::func1) = token("F1") +
                                                    "1\xF9"
                                                    "2\xF9";
         },
         {"+ 1,1,2,[F1]12", "- 7,12,3,[Enter]"}},
        {"options and stripe reader",
         none,
         [](KeyboardSetup& s) {
             s.options.keyboardType = KeyboardType::cherry;
             s.options.keyDelayTime = "50";
             // Bits 0 and 1 select the first two tracks, so 03h is listed as ISO 1, ISO 2.
             s.msr.tracks = 0x03;
             s.msr.trailerKey = token("Tab");
         },
         {"- keyboard type     2 ORVEK-E/Preh", "+ keyboard type     5 ORVEK-E/Cherry",
          "- key delay time    100", "+ key delay time    50", "- tracks            none",
          "+ tracks            ISO 1, ISO 2", "- trailer key       [Enter]",
          "+ trailer key       [Tab]"}},
        {"code, repeat, shape and position of a key",
         none,
         [](KeyboardSetup& s) {
             KeyEntry& k = s.keyAt(3, 4);
             k.keyCode = std::string("\x05\x01", 2);
             // One bit for each level: 05h sets bits 0 and 2, which are listed as Lower and Func2.
             k.repeatLevels = 0x05;
             k.shape = 0x0C;
             k.positionCode = 99;
         },
         {"- key 3,4 code 00 00", "+ key 3,4 code 05 01", "- key 3,4 repeat none",
          "+ key 3,4 repeat Lower, Func2", "- key 3,4 shape 00 single",
          "+ key 3,4 shape 0C joined below right", "- key 3,4 position 40",
          "+ key 3,4 position 99"}},
        {"definitions without a bracket form show their bytes",
         [](KeyboardSetup& s) { s.keyAt(1, 2).lower() = "\xF9\xF9"; },
         [](KeyboardSetup& s) { s.keyAt(1, 2).lower() = "\xF9\xF9\xF9"; },
         {"- 1,2,1,raw:F9 F9", "+ 1,2,1,raw:F9 F9 F9"}},
        {"same bytes under another language: only the language differs",
         [](KeyboardSetup& s) { s.msr.headerKey = token("\x9C"); },
         [](KeyboardSetup& s) {
             s.msr.headerKey = token("\x9C");
             s.options.language = KeyboardLanguage::uk;
         },
         {"- language          0 USA", "+ language          1 UK"}},
    };
    for (const Case& c : cases) {
        // Both setups are made anew for each case, so no change leaks into the next one.
        KeyboardSetup a = fresh();
        KeyboardSetup b = fresh();
        c.before(a);
        c.after(b);
        EXPECT_EQ(diffSetups(a, b), c.lines) << c.what;
    }
}

// Loads setup bytes of either generation in a fixed order: the grid is reset before the bytes are
// decoded into it, and the keypad rule is applied to the decoded result.
KeyboardSetup decoded(SetupGeneration generation, const std::string& bytes) {
    KeyboardSetup s = fresh();
    s.resetGrid();
    decodeSetupFile(s, generation, bytes);
    s.applyKeypadRule();
    return s;
}

TEST(SetupDiff, GenerationOneAgainstItsConvertedFile) {
    std::string gen1;
    for (int k = 0; k < kKeyCount; ++k) {
        // The records vary so that a shifted or dropped one would show: every third definition is
        // empty, starting with the first, and the second code byte alternates between 00 and 01.
        // That byte is appended as a char because a zero inside a C string would end it.
        gen1 += oldRecord(k % 3 ? "F1" : "", static_cast<std::uint8_t>(k),
                          std::string("\x05", 1) + static_cast<char>(k % 2));
    }
    const KeyboardSetup old = decoded(SetupGeneration::first, gen1);
    KeyboardSetup converted = decoded(SetupGeneration::third, encodeSetupFile(old));
    EXPECT_EQ(converted.loadedFormat, LoadedFormat::current);
    EXPECT_EQ(diffSetups(old, converted), Lines{});

    // Record 1 is key 1,2 and holds F1, since 1 % 3 is not zero. Changing it shows that the empty
    // diff above did not come from a comparison that misses definitions.
    converted.keyAt(1, 2).lower() = token("F2");
    EXPECT_EQ(diffSetups(old, converted), (Lines{"- 1,2,1,[F1]", "+ 1,2,1,[F2]"}));
}

}  // namespace
}  // namespace talvo
