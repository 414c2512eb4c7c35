// What kbdtool check finds: each faulty setup, one fault each, gives one finding of its rule, at
// its place; the image's size is that of the images the programming sends.
#include "link/setup_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "link/full_image.h"
#include "link/image_size.h"
#include "link/reduced_image.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;
using test::newSetupOfType;

// A setup with a Func1 and a Func2 key, so that upper levels can be typed, and a stripe reader
// that reads ISO track 2 with the default separator and trailer.
KeyboardSetup sound(KeyboardType type) {
    // Func1 and Func2 are stored as bare names without F9h bytes, whereas the bare text abc in the
    // fault table below is malformed. The pad type has them at 2,5 and 2,6, because a filled key
    // beside its 4 x 4 pad would give a finding of its own and upset the tests that count findings
    // from this starting point.
    KeyboardSetup s = newSetupOfType(type);
    if (type == KeyboardType::slatePad) {
        s.keyAt(2, 5).lower() = "Func1";
        s.keyAt(2, 6).lower() = "Func2";
    } else {
        s.keyAt(1, 11).lower() = "Func1";
        s.keyAt(1, 12).lower() = "Func2";
    }
    // Bit 0 selects track 1 and bit 1 track 2, so 0x02 reads track 2 alone. With 0x01 the default
    // separator = would be a fault, since track 1 data can contain it.
    s.msr.tracks = 0x02;
    return s;
}

// Puts the place before the rule and leaves out what a finding does not have: key 2,2 on level 2
// gives "2,2 L2 too-long: ...", a stripe reader finding gives its field name, and one for the
// whole setup starts with the space. The test of the warnings compares these strings whole, so a
// change of format here changes its expected lines.
std::string describe(const CheckFinding& f) {
    std::string at = f.row > 0 ? std::to_string(f.row) + "," + std::to_string(f.column) : "";
    if (f.level > 0) at += " L" + std::to_string(f.level);
    if (!f.stripeKey.empty()) at += std::string(f.stripeKey);
    return at + " " + std::string(f.rule) + ": " + f.text;
}

TEST(SetupCheck, ASoundSetupAndTheSampleHaveNoError) {
    for (const KeyboardType t :
         {KeyboardType::noMacros, KeyboardType::reducedMacros, KeyboardType::preh,
          KeyboardType::slatePad, KeyboardType::cherry}) {
        KeyboardSetup s = sound(t);
        // A Func2 key on Reduced Macros is an ignored-level finding in itself, so it is emptied
        // before the findings are counted.
        if (t == KeyboardType::noMacros || t == KeyboardType::reducedMacros) {
            s.keyAt(1, 12).lower().clear();
        }
        EXPECT_EQ(checkSetup(s, {}, nullptr).size(), 0u) << typeNumber(t);
    }
    // Read in binary mode, because the file holds length bytes and F9h marks that a text
    // conversion could alter.
    std::ifstream in(std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KeyboardSetup sample;
    sample.newSetup();
    sample.resetGrid();
    decodeSetupFile(sample, SetupGeneration::third, bytes);
    // overlongTexts works on the raw bytes: decoding reads only the first 60 bytes of a longer
    // definition, so the decoded setup no longer shows the excess. The sample may give warnings,
    // but no error.
    for (const CheckFinding& f : checkSetup(sample, overlongTexts(bytes), nullptr))
        EXPECT_EQ(f.severity, Severity::warning) << describe(f);
}

TEST(SetupCheck, EachFaultGivesOneFindingOfItsRule) {
    // One row is one fault: it is applied to a setup from sound(type), and the other fields
    // describe the expected finding. row and column are 0 when no key is meant; level is 0 when no
    // single level is meant, else 1 for Lower, 2 for Func1 and 3 for Func2. stripeKey names a
    // stripe reader field instead of a key.
    struct Case {
        const char* what;
        KeyboardType type;
        std::function<void(KeyboardSetup&)> fault;
        std::string_view rule;
        int row, column, level;
        std::string_view stripeKey;
        std::string text;
    };
    // Keys 13 to 42 begin in row 2, so the Func1 and Func2 keys, numbers 11 and 12, keep their
    // definitions. The first two letters come from n % 26 and n / 26 and differ from key to key
    // (13 gives na, 39 gives nb), since equal Lower definitions would add same-lower findings.
    // Neighbouring keys share an F9h, so 29 letters need 30 marks: 59 bytes, just within the 60 of
    // a definition.
    const auto longMacros = [](KeyboardSetup& s) {
        // Macros of 29 keys on every level of 30 keys: far past 2048 bytes.
        for (int n = 13; n < 43; ++n)
            for (const KeyLevel l : kKeyLevels)
                s.key(n).level(l) = def(std::string(1, static_cast<char>('a' + n % 26)) +
                                        static_cast<char>('a' + n / 26) + std::string(27, 'a'));
    };
    // The texts are compared whole, so the figures in them depend on the definitions above and on
    // how the image is packed: 3467 bytes over 2048 means an image of 5515, and 59 words over 256
    // means one of 315.
    const Case cases[] = {
        {"image too large", KeyboardType::preh, longMacros, "image-size", 0, 0, 0, "",
         "the macros do not fit: they need 3467 bytes more than the 2048 of a keyboard of type "
         "2 (ORVEK-E/Preh) (\"Macros exceeded available space.\")"},
        {"reduced image too large", KeyboardType::reducedMacros,
         [](KeyboardSetup& s) {
             // Only Lower is filled, because a Func2 definition would be reported as ignored on
             // this type. Six keys on each of 30 keys are enough to pass the limit.
             for (int n = 13; n < 43; ++n)
                 s.key(n).lower() = def(std::string(1, static_cast<char>('a' + n % 26)) +
                                        static_cast<char>('a' + n / 26) + "cdef");
         },
         "image-size", 0, 0, 0, "",
         "the macros do not fit: they need 59 words more than the 256 of a keyboard of type 1 "
         "(Reduced Macros) (\"Macros exceeded available space.\")"},
        {"macro on No Macros", KeyboardType::noMacros,
         [](KeyboardSetup& s) { s.keyAt(2, 5).lower() = def("[F1]12"); }, "macros", 2, 5, 1, "",
         "a macro of 3 keys on a keyboard of type 0 (No Macros), which takes one: a run refuses "
         "the layout (\" Layout contains MACROS !!\"), or sends only [F1]"},
        {"Func1 on No Macros", KeyboardType::noMacros,
         [](KeyboardSetup& s) { s.keyAt(2, 5).level(KeyLevel::func1) = def("x"); }, "ignored-level",
         2, 5, 2, "", "is never sent: a keyboard of type 0 (No Macros) has no Func1 level"},
        {"Func2 on Reduced Macros", KeyboardType::reducedMacros,
         [](KeyboardSetup& s) { s.keyAt(2, 5).level(KeyLevel::func2) = def("x"); }, "ignored-level",
         2, 5, 3, "", "is never sent: a keyboard of type 1 (Reduced Macros) has no Func2 level"},
        {"Func2 key on Reduced Macros", KeyboardType::reducedMacros,
         [](KeyboardSetup& s) { s.keyAt(2, 5).lower() = keyToken("Func2"); }, "ignored-level", 2, 5,
         1, "",
         "the Func2 key is sent as an empty key: a keyboard of type 1 (Reduced Macros) has no "
         "Func2 level"},
        {"upper level of a lone modifier beside a toggle key", KeyboardType::cherry,
         [](KeyboardSetup& s) {
             // The toggle replaces the Func1 key from sound(), so level 2 can still be reached and
             // the finding is ignored-level, not unreachable-level. Shft as the whole of Lower
             // makes key 2,5 a lone modifier.
             s.keyAt(1, 11).lower() = "Func1Tgl";
             s.keyAt(2, 5).lower() = keyToken("Shft");
             s.keyAt(2, 5).level(KeyLevel::func1) = def("x");
         },
         "ignored-level", 2, 5, 2, "",
         "is dropped: with a Func1 toggle key a lone modifier keeps only its Lower definition "
         "(programming empties the others)"},
        {"key beside the pad", KeyboardType::slatePad,
         [](KeyboardSetup& s) { s.keyAt(1, 1).lower() = def("a"); }, "outside-keypad", 1, 1, 0, "",
         "key 1,1 is beside the 4 x 4 pad of a keyboard of type 4 (Slate 4X4 Pad): it is sent "
         "empty, and saved empty"},
        {"Func1 level without a Func1 key", KeyboardType::preh,
         [](KeyboardSetup& s) {
             // 1,11 is the sole Func1 key, so once it is empty nothing leads to the x on level 2.
             s.keyAt(1, 11).lower().clear();
             s.keyAt(2, 5).level(KeyLevel::func1) = def("x");
         },
         "unreachable-level", 2, 5, 2, "",
         "can never be typed: no key is the Func1 key (or the Func1 toggle key)"},
        {"Func2 level without a Func2 key", KeyboardType::cherry,
         [](KeyboardSetup& s) {
             // The Func1 key at 1,11 stays, so level 3 alone is cut off.
             s.keyAt(1, 12).lower().clear();
             s.keyAt(2, 5).level(KeyLevel::func2) = def("x");
         },
         "unreachable-level", 2, 5, 3, "", "can never be typed: no key is the Func2 key"},
        {"not key tokens", KeyboardType::preh,
         [](KeyboardSetup& s) { s.keyAt(3, 3).lower() = "abc"; }, "malformed", 3, 3, 1, "",
         "is not key tokens: it does not begin with the byte F9h that starts one"},
        {"a name of no key", KeyboardType::preh,
         [](KeyboardSetup& s) { s.keyAt(3, 3).level(KeyLevel::func1) = keyToken("Nope"); },
         "unknown-key", 3, 3, 2, "",
         "\"Nope\" names no key of language 0: the keyboard gets no keystroke for it"},
        {"a national character of another language", KeyboardType::preh,
         [](KeyboardSetup& s) { s.keyAt(3, 3).lower() = keyToken("\x81"); }, "unknown-key", 3, 3, 1,
         "", "\"\x81\" names no key of language 0: the keyboard gets no keystroke for it"},
        {"tracks without a trailer", KeyboardType::preh,
         [](KeyboardSetup& s) { s.msr.trailerKey.clear(); }, "stripe-no-trailer", 0, 0, 0,
         "trailerKey",
         "tracks are read, but no trailer key ends a card's data: the program cannot tell where "
         "a card ends"},
        {"a separator track 1 can hold", KeyboardType::preh,
         [](KeyboardSetup& s) { s.msr.tracks = 0x01; }, "stripe-separator", 0, 0, 0, "separatorKey",
         "= can be in the data of ISO track 1: the program cannot tell where a "
         "field ends"},
        {"a digit separator on track 2", KeyboardType::cherry,
         [](KeyboardSetup& s) { s.msr.separatorKey = keyToken("5"); }, "stripe-separator", 0, 0, 0,
         "separatorKey",
         "5 can be in the data of ISO track 2: the program cannot tell where a field ends"},
        {"an unknown name in the header", KeyboardType::preh,
         [](KeyboardSetup& s) { s.msr.headerKey = keyToken("F13"); }, "unknown-key", 0, 0, 0,
         "headerKey", "\"F13\" names no key of language 0: the keyboard gets no keystroke for it"},
    };
    for (const Case& c : cases) {
        // A new setup for each row, so that one fault cannot show up among the next row's
        // findings.
        KeyboardSetup s = sound(c.type);
        if (c.type == KeyboardType::noMacros || c.type == KeyboardType::reducedMacros) {
            s.keyAt(1, 12).lower().clear();
        }
        c.fault(s);
        const std::vector<CheckFinding> found = checkSetup(s, {}, nullptr);
        // An assertion and not an expectation, because found[0] is read next. Exactly one also
        // proves that the fault trips no second rule; on a mismatch the message shows the first
        // finding, if there is one.
        ASSERT_EQ(found.size(), 1u) << c.what << (found.empty() ? "" : ": " + describe(found[0]));
        const CheckFinding& f = found[0];
        EXPECT_EQ(f.severity, Severity::error) << c.what;
        EXPECT_EQ(f.rule, c.rule) << c.what;
        EXPECT_EQ(f.row, c.row) << c.what;
        EXPECT_EQ(f.column, c.column) << c.what;
        EXPECT_EQ(f.level, c.level) << c.what;
        EXPECT_EQ(f.stripeKey, c.stripeKey) << c.what;
        EXPECT_EQ(f.text, c.text) << c.what;
    }
}

TEST(SetupCheck, WarningsAndTextsTooLongInTheFile) {
    KeyboardSetup s = sound(KeyboardType::preh);
    // This key gets no finding itself: the later one, 3,1, is reported and names 2,1 as its twin.
    s.keyAt(2, 1).lower() = def("[F1]1[Enter]");
    s.keyAt(3, 1).lower() = def("[F1]1[Enter]");
    // The middle F9h closes a and opens b, so these four bytes are two keys, the last left open.
    s.keyAt(4, 1).lower() = std::string(1, '\xF9') + "a" + '\xF9' + "b";  // cut at 60 bytes
    // It has the same Lower as key 1,11, yet the expected list holds no same-lower finding for it.
    s.keyAt(5, 1).lower() = "Func1";                                      // a second Func1 key
    std::vector<std::string> seen;
    // The two entries have the form overlongTexts delivers: key number, level, stripe reader field
    // and length byte. A row has twelve keys, so number 14 is row 13 / 12 + 1 = 2 and column 13 %
    // 12 + 1 = 2.
    for (const CheckFinding& f :
         checkSetup(s, {{14, 2, {}, 75}, {0, 0, "trailerKey", 61}}, nullptr))
        seen.push_back(std::string(f.severity == Severity::error ? "E " : "W ") + describe(f));
    // The order counts too: findings follow the keys' positions, with the too-long one for 2,2
    // ahead of 3,1, and the stripe reader's come last.
    const std::vector<std::string> want = {
        "E 2,2 L2 too-long: its length byte says 75 bytes, more than the 60 a definition holds: "
        "only the first 60 are read",
        "W 3,1 L1 same-lower: [F1]1[Enter] is also key 2,1's: the program cannot tell the two "
        "keys apart",
        "W 4,1 L1 unclosed-token: its last key, \"b\", has no closing F9h, as a text cut at 60 "
        "bytes leaves it",
        "E trailerKey too-long: its length byte says 61 bytes, more than the 60 a definition "
        "holds: only the first 60 are read",
    };
    EXPECT_EQ(seen, want);

    // What a keyboard type does not take of the stripe reader's keys.
    KeyboardSetup noMacros = sound(KeyboardType::noMacros);
    noMacros.keyAt(1, 12).lower().clear();
    // Two keys where this type takes one: Tab is sent and Enter is dropped.
    noMacros.msr.trailerKey = def("[Tab][Enter]");
    noMacros.msr.interTrackKey = def("[Tab]");
    seen.clear();
    for (const CheckFinding& f : checkSetup(noMacros, {}, nullptr))
        seen.push_back(std::string(f.severity == Severity::error ? "E " : "W ") + describe(f));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "W interTrackKey stripe-not-sent: is not sent to a keyboard of type 0 (No "
                        "Macros), which keeps its own",
                        "W trailerKey stripe-not-sent: only its first key, [Tab], is sent to a "
                        "keyboard of type 0 (No Macros)"}));

    // Taken without the additions of sound(): the reserved type by itself must give one warning
    // and nothing else.
    KeyboardSetup reserved = newSetupOfType(KeyboardType::reserved);
    const auto found = checkSetup(reserved, {}, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "reserved-type");
    EXPECT_EQ(found[0].severity, Severity::warning);
}

TEST(SetupCheck, AProfileOfTheProgramReadingTheKeyboard) {
    // The profile agrees with sound() on the trailer, on track 2 alone and on sentinels not being
    // sent; only the F12 key has to be added to the setup. The count of 0 below makes sure that a
    // later finding comes from its fault.
    CheckProfile p;
    p.trailerKey = "[Enter]";
    p.readsTrack1 = false;
    p.keepsSentinels = false;
    p.requiredKeys = {{"Total", "[F12]"}};
    KeyboardSetup s = sound(KeyboardType::preh);
    s.keyAt(2, 2).lower() = def("[F12]");
    EXPECT_EQ(checkSetup(s, {}, &p).size(), 0u);

    struct Case {
        std::function<void(KeyboardSetup&)> fault;
        std::string_view rule;
        std::string text;
    };
    const Case cases[] = {
        {[](KeyboardSetup& k) { k.msr.trailerKey = def("[Tab]"); }, "profile-trailer",
         "the program needs the trailer [Enter], not [Tab]"},
        {[](KeyboardSetup& k) {
             // 0x03 adds track 1 to track 2. The separator has to change with it: the default =
             // can be in track 1 data and would add a stripe-separator finding to the expected
             // one.
             k.msr.tracks = 0x03;
             k.msr.separatorKey = def("[Tab]");
         },
         "profile-track1",
         "the setup reads track 1, which the program does not take: its data would reach the "
         "program as typed input"},
        {[](KeyboardSetup& k) { k.msr.options = 0x02; }, "profile-sentinels",
         "the setup sends the start and end sentinels, which the program does not take"},
        {[](KeyboardSetup& k) { k.keyAt(2, 2).lower() = def("[F11]"); }, "profile-key",
         "no key types [F12], the program's Total key"},
    };
    for (const Case& c : cases) {
        // The fault goes into a copy, since s must stay as it is for the next row and for the
        // check after the loop.
        KeyboardSetup k = s;
        c.fault(k);
        const auto found = checkSetup(k, {}, &p);
        ASSERT_EQ(found.size(), 1u) << c.rule << (found.empty() ? "" : describe(found[0]));
        EXPECT_EQ(found[0].rule, c.rule);
        if (!c.text.empty()) {
            EXPECT_EQ(found[0].text, c.text);
        }
    }
    // Sentinels sent make track 2 type 39 characters: more than the field takes.
    CheckProfile wide = p;
    // Sentinels are accepted here, so that the length alone is at fault: 37 characters of data
    // would just fit, and two sentinels make 39.
    wide.keepsSentinels = true;
    wide.maxFieldCharacters = 37;
    s.msr.options = 0x02;
    const auto found = checkSetup(s, {}, &wide);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text,
              "ISO track 2 can type 39 characters (37 of data and its sentinels), more than the 37 "
              "of the program's card field");
}

// Random setups with macros: the size the check counts is where the images end.
TEST(SetupCheck, TheImageSizeIsTheImagesOwn) {
    // The seed is fixed, so the i of a failure message leads back to the same setup on the next
    // run.
    std::mt19937 rng(5);
    // Both ends are included: pick(0, 6) reaches all seven tokens, so a token added to kTokens
    // needs a higher bound to be drawn.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(rng); };
    const char* const kTokens[] = {"a", "F1", "Delay", "Shft", "Func1Tgl", "Enter", "Pad 5"};
    int overflowed = 0;
    for (int i = 0; i < 400; ++i) {
        KeyboardSetup s =
            newSetupOfType(pick(0, 1) ? KeyboardType::cherry : KeyboardType::slatePad);
        const int keys = pick(0, 84);
        for (int k = 0; k < keys; ++k) {
            // A number can be drawn twice; the later definitions then replace the earlier ones,
            // and fewer than keys entries are filled.
            KeyEntry& key = s.key(pick(1, 84));
            for (const KeyLevel l : kKeyLevels) {
                std::string d;
                for (int t = pick(0, 12); t > 0; --t)
                    appendToken(d, kTokens[pick(0, 6)]);
                // Twelve tokens can pass the 60 bytes of a definition: twelve Func1Tgl have 96
                // letters before an F9h is counted. The cut can fall inside a token, so
                // definitions with an unclosed last key are measured too.
                key.level(l) = d.substr(0, 60);
            }
            key.repeatLevels = static_cast<std::uint8_t>(pick(0, 7));
        }
        // buildFullImage takes its setup by way of a copy, so whatever it does to it, fullImageEnd
        // and the reduced image below still work from s as it was drawn.
        KeyboardSetup copy = s;
        const FullImage full = buildFullImage(copy);
        const int end = fullImageEnd(s);
        if (full.overflow) {
            ++overflowed;
            // For an image that overflows, only a lower bound is compared; next is held against
            // the computed end only when everything fitted.
            EXPECT_GE(end, kFullBytes) << i;
        } else {
            EXPECT_EQ(end, full.next) << i;
        }
        // Both sizes are checked on the same setup, although neither of the two types drawn is
        // Reduced Macros.
        const ReducedImage reduced = buildReducedImage(s);
        if (reduced.overflow) {
            EXPECT_GE(reducedImageEnd(s), kReducedLimit) << i;
        } else {
            EXPECT_EQ(reducedImageEnd(s), reduced.next) << i;
        }
    }
    // Guards the test itself: some setups must overflow and some must fit, or one of the two
    // comparisons of the full image would go unused unnoticed.
    EXPECT_GT(overflowed, 0);
    EXPECT_LT(overflowed, 400);
}

}  // namespace
}  // namespace talvo
