/*
 * Feeds a KeyCheck timed key codes and checks which step it stands on, how it judges what was
 * typed, and what its report says. Time is a plain number that the tests pass in, so nothing
 * really waits. One round is keystroke() for the keys, then expire() with a time at or past the
 * deadline, which ends the step, stores its result and moves to the next. type() gives back the
 * time of the last key, from which the tests count the pause, and where() puts the current step
 * into a short text to compare.
 */
#include "layout/key_check.h"

#include <gtest/gtest.h>

#include "keys/definition_text.h"
#include "layout/check_report.h"
#include "platform/key_words.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;

std::uint16_t ch(char c) {
    // The cast keeps characters from 0x80 up, such as the \xE1 in the German text, from turning
    // negative where char is signed.
    return charKeyCode(static_cast<unsigned char>(c), 0);
}

// Types the characters `text`, `gapMs` apart, from `atMs`; the time of the last one.
std::uint64_t type(KeyCheck& k, std::string_view text, std::uint64_t atMs,
                   std::uint64_t gapMs = 5) {
    for (char c : text) {
        k.keystroke(ch(c), atMs);
        atMs += gapMs;
    }
    // Takes back the gap added after the last character: "ab" from 1000 goes out at 1000 and 1005
    // and gives 1005. Pass at least one character, since an empty text would give a time before
    // `atMs`.
    return atMs - gapMs;
}

std::string where(const KeyCheck& k) {
    // Has to come first: with no step left, the dereference below would be undefined.
    if (!k.current()) return "done";
    const CheckStep& s = k.steps()[*k.current()];
    return s.card ? "card"
                  : std::to_string(s.row) + "," + std::to_string(s.column) + " " + stepLevelText(s);
}

TEST(KeyCheck, StepsInRowOrderWithTheLevelsTheTypeHolds) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    // The keys are entered out of order, so the sorted list below cannot come from the order of
    // entry.
    s.keyAt(2, 3).level(KeyLevel::func2) = def("c");
    s.keyAt(2, 3).lower() = def("a");
    s.keyAt(1, 12).lower() = def("b");
    s.keyAt(1, 1).lower() = keyToken("Func1");  // types nothing a PC sees
    // A delay alone gives no step; followed by a key, as at 1,3, it does.
    s.keyAt(1, 2).lower() = def("[Delay]");
    s.keyAt(1, 3).lower() = def("[Delay][F1]");
    std::vector<std::string> order;
    const KeyCheck check(s);
    for (const CheckStep& step : check.steps())
        order.push_back(std::to_string(step.row) + "," + std::to_string(step.column) + "," +
                        std::to_string(levelNumber(step.level)) + " " + step.expectedText);
    EXPECT_EQ(order,
              (std::vector<std::string>{"1,3,1 [Delay][F1]", "1,12,1 b", "2,3,1 a", "2,3,3 c"}));

    s.options.keyboardType = KeyboardType::reducedMacros;  // no Func2
    // The four steps less the Func2 "c" of 2,3.
    EXPECT_EQ(KeyCheck(s).total(), 3);
    s.options.keyboardType = KeyboardType::noMacros;  // Lower only
    // The three that are left are Lower definitions, so dropping the upper levels takes nothing
    // more away.
    EXPECT_EQ(KeyCheck(s).total(), 3);
    // Replaces the "a" of 2,3, whose step goes with it: 1,3 and 1,12 remain.
    s.keyAt(2, 3).lower() = keyToken("Func2");
    s.options.keyboardType = KeyboardType::reducedMacros;  // a Func2 key is no key there
    EXPECT_EQ(KeyCheck(s).total(), 2);

    KeyboardSetup pad = test::newSetupOfType(KeyboardType::slatePad);
    pad.keyAt(1, 1).lower() = def("x");  // outside the pad: the keypad has no such key
    pad.keyAt(3, 6).lower() = def("[Pad 5]");
    const KeyCheck padCheck(pad);
    // ASSERT, since the next line reads steps()[0], which must exist.
    ASSERT_EQ(padCheck.total(), 1);
    EXPECT_EQ(padCheck.steps()[0].row, 3);
}

TEST(KeyCheck, PassFailAndTheCounts) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("ab");
    s.keyAt(1, 2).lower() = def("cd");
    s.keyAt(1, 3).lower() = def("ef");
    KeyCheck k(s);
    EXPECT_EQ(k.countText(), "0 of 3 pass");
    EXPECT_EQ(where(k), "1,1 Lower");
    // The pause starts with a keystroke; before the first one no deadline is set.
    EXPECT_FALSE(k.deadline());

    // Keys at 1000 and 1005, so the step ends at 1305. The deadline itself counts as expired, 1304
    // does not.
    std::uint64_t t = type(k, "ab", 1000);
    EXPECT_EQ(k.deadline(), t + KeyCheck::kPauseMs);
    EXPECT_FALSE(k.expire(t + 299));
    EXPECT_TRUE(k.expire(t + 300));
    EXPECT_EQ(k.steps()[0].result, CheckResult::pass);
    EXPECT_EQ(where(k), "1,2 Lower");

    t = type(k, "xx", 5000);
    // A failed step is not asked again: the check goes on to 1,3, which judges the "ef" below.
    EXPECT_TRUE(k.expire(t + 1000));
    EXPECT_EQ(k.steps()[1].result, CheckResult::fail);
    EXPECT_EQ(k.steps()[1].typedText, "xx");
    EXPECT_EQ(k.steps()[1].hint, "");

    // Keys 250 ms apart are one key's keystrokes: the pause that ends them is 300 ms.
    t = type(k, "ef", 9000, 250);
    // The keys came at 9000 and 9250, and each one starts the pause anew: the end is at 9550, not
    // 9300.
    EXPECT_TRUE(k.expire(t + 300));
    EXPECT_EQ(k.steps()[2].result, CheckResult::pass);
    EXPECT_EQ(k.countText(), "2 of 3 pass");
    EXPECT_EQ(where(k), "done");
    // Being done means only that no step is waiting; the failed 1,2 still counts against this.
    EXPECT_FALSE(k.allPassed());

    EXPECT_EQ(checkReportCsv(k),
              "row,col,level,expected,typed,result\n"
              "1,1,1,ab,ab,pass\n"
              "1,2,1,cd,xx,fail\n"
              "1,3,1,ef,ef,pass\n");
}

TEST(KeyCheck, DelaysAndTheMacroPlayDelayLengthenThePause) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.options.macroPlayDelay = "20";
    s.options.keyDelayTime = "100";  // 1000 ms per Delay
    s.keyAt(1, 1).lower() = def("a[Delay][Delay]b");
    KeyCheck k(s);
    k.keystroke(ch('a'), 0);
    // What the definition has yet to play is added to the pause: 20 for the macro play delay, 2 x
    // 1000 for the delays and the usual 300, so 2320.
    EXPECT_EQ(k.deadline(), 20u + 2000u + 300u);
    // With the bare pause of 300 the step would have failed long before the b could arrive.
    EXPECT_FALSE(k.expire(2319));
    k.keystroke(ch('b'), 2100);
    EXPECT_EQ(k.deadline(), 2100u + 300u);  // past the definition: the floor
    EXPECT_TRUE(k.expire(2400));
    EXPECT_EQ(k.steps()[0].result, CheckResult::pass);
}

TEST(KeyCheck, NamedKeysKeypadKeysAndLoneModifiers) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("[F1]1[Enter]");
    s.keyAt(1, 2).lower() = def("[Pad 7][LShft]");
    KeyCheck k(s);
    k.keystroke(0x3B00, 0);
    // The high byte is the scan code, the low byte the character: 02 and 0x31, the digit 1. F1
    // above has no character, so its low byte is 0.
    k.keystroke(0x0231, 5);
    k.keystroke(0x1C0D, 10);
    EXPECT_TRUE(k.expire(1000));
    EXPECT_EQ(k.steps()[0].result, CheckResult::pass);
    k.keystroke(0x4700, 2000);  // keypad 7 with Num Lock off
    k.keystroke(0xFF02, 2005);
    EXPECT_TRUE(k.expire(3000));
    // Passes though the typed text below differs from the definition's words, so comparing the two
    // texts cannot decide the result.
    EXPECT_EQ(k.steps()[1].result, CheckResult::pass);
    EXPECT_EQ(k.steps()[1].typedText, "[Home][LShft]");  // the word the grey Home gives too
}

TEST(KeyCheck, AWrongNationalLayoutIsNamed) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("Hey-you");  // USA
    KeyCheck k(s);
    // A German PC: the keys of y and z change places, '-' is sharp s, Shift 9 is ')'.
    const std::uint64_t t = type(k, "Hez\xE1zou", 0);
    EXPECT_TRUE(k.expire(t + 300));
    EXPECT_EQ(k.steps()[0].result, CheckResult::fail);
    EXPECT_EQ(k.steps()[0].hint,
              "This is what a PC with the GERMANY keyboard layout types: the setup is for USA.");

    KeyCheck other(s);
    // As long as the definition, with x in the places of y, - and y.
    const std::uint64_t u = type(other, "Hexxxou", 0);
    EXPECT_TRUE(other.expire(u + 300));
    EXPECT_EQ(other.steps()[0].hint, "");  // no layout types that
}

TEST(KeyCheck, TheMouseAndSkip) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("a");
    s.keyAt(1, 1).level(KeyLevel::func1) = def("b");
    s.keyAt(2, 2).lower() = def("c");
    KeyCheck k(s);
    k.skip();
    // Skipping goes through the other levels of a key before it goes to the next key.
    EXPECT_EQ(where(k), "1,1 Func1 + key");
    EXPECT_TRUE(k.pick(2, 2));
    EXPECT_EQ(where(k), "2,2 Lower");
    EXPECT_FALSE(k.pick(5, 5));  // nothing to check there
    // Coming from another key, a pick starts at the first level, even though that step was skipped
    // before.
    EXPECT_TRUE(k.pick(1, 1));
    EXPECT_EQ(where(k), "1,1 Lower");
    EXPECT_TRUE(k.pick(1, 1));  // again: its next level
    EXPECT_EQ(where(k), "1,1 Func1 + key");
    // After the last level the pick goes round to the first.
    EXPECT_TRUE(k.pick(1, 1));
    EXPECT_EQ(where(k), "1,1 Lower");
    k.keystroke(ch('a'), 0);
    EXPECT_TRUE(k.expire(300));
    EXPECT_EQ(where(k), "1,1 Func1 + key");  // then on in order
    k.skip();
    EXPECT_EQ(where(k), "2,2 Lower");
    k.skip();
    EXPECT_EQ(where(k), "done");  // skipped steps do not come back by themselves
    // Only the "a" was typed; skipped steps stay in the total without counting as passes.
    EXPECT_EQ(k.countText(), "1 of 3 pass");
    EXPECT_TRUE(k.pick(2, 2));  // but a pick brings them
    EXPECT_EQ(where(k), "2,2 Lower");
}

TEST(KeyCheck, ACardSwipeIsCheckedAroundItsData) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    // Two tracks, hence the two <data>=<data> groups in the expected text.
    s.msr.tracks = 0x03;
    s.msr.headerKey = def("%");
    s.msr.separatorKey = def("=");
    s.msr.interTrackKey = def("[Tab]");
    s.msr.trailerKey = def("[Enter]");
    const auto swipe = [&](std::string_view text, bool tab = true) {
        // A new check for each swipe, so no result carries over. The step is returned by value,
        // because k ends with the lambda.
        KeyCheck k(s);
        EXPECT_EQ(where(k), "card");
        std::uint64_t t = 0;
        for (char c : text) {
            k.keystroke(c == '\t' && tab ? 0x0F09 : c == '\r' ? 0x1C0D : ch(c), t);
            t += 5;
        }
        EXPECT_TRUE(k.expire(t + 1000));
        return k.steps()[0];
    };
    EXPECT_EQ(KeyCheck(s).steps()[0].expectedText, "%<data>=<data>[Tab]<data>=<data>[Enter]");
    // The good swipe; the texts after it each spoil it in one way, so that one hint fits.
    EXPECT_EQ(swipe("%B41=SMITH\t41=25\r").result, CheckResult::pass);
    EXPECT_EQ(swipe("B41=SMITH\t41=25\r").hint, "The header is not typed first.");
    EXPECT_EQ(swipe("%B41=SMITH\t41=25").hint, "The trailer is not typed last.");
    // The separators and the Tab are missing here too, so the hint about the data has to win over
    // theirs.
    EXPECT_EQ(swipe("%\r").hint, "No card data was typed.");
    EXPECT_EQ(swipe("%B41^SMITH\t41^25\r").hint, "No separator between the card's fields.");
    EXPECT_EQ(swipe("%B41=SMITH41=25\r").hint,
              "The inter-tracks key is missing between the tracks.");
    // A card step belongs to no key: row and column stay empty and "card" stands for the level. A
    // step nobody typed is "missing", not "fail".
    EXPECT_EQ(checkReportCsv(KeyCheck(s)),
              "row,col,level,expected,typed,result\n"
              ",,card,%<data>=<data>[Tab]<data>=<data>[Enter],,missing\n");
}

TEST(KeyCheck, TheReportQuotesWhatCsvMust) {
    KeyboardSetup s = test::newSetupOfType(KeyboardType::cherry);
    s.keyAt(1, 1).lower() = def("a,\"b");
    KeyCheck k(s);
    // A field with a comma or a quote is put in quotes and its own quotes are doubled: a,"b
    // becomes "a,""b".
    EXPECT_EQ(checkReportCsv(k),
              "row,col,level,expected,typed,result\n"
              "1,1,1,\"a,\"\"b\",,missing\n");
}

}  // namespace
}  // namespace talvo
