// The check's profile: every field read, and each field that is wrong named with its place
// while the others are still read.
#include "check_profile.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(CheckProfile, ReadsEveryField) {
    CheckProfile p;
    std::vector<std::string> errors;
    // ASSERT ends the test on failure, since the checks below mean nothing for a profile that was
    // not read; the first message then says why.
    ASSERT_TRUE(readCheckProfile(R"({"description": "till", "$comment": "", "trailerKey": "[Enter]",
        "readsTrack1": false, "keepsSentinels": true, "maxFieldCharacters": 255,
        "requiredKeys": [{"name": "Total", "lower": "[F12]"}, {"lower": "[F1]", "name": "Void"}]})",
                                 p, errors))
        << errors.front();
    EXPECT_EQ(p.trailerKey, "[Enter]");
    EXPECT_EQ(p.readsTrack1, false);
    EXPECT_EQ(p.keepsSentinels, true);
    // 255 is the largest value accepted; the next test has 256 refused.
    EXPECT_EQ(p.maxFieldCharacters, 255);
    // Asserted before the indexing below, because reading past the end of a vector is undefined.
    ASSERT_EQ(p.requiredKeys.size(), 2u);
    EXPECT_EQ(p.requiredKeys[1].name, "Void");
    // The second element gives lower before name, so this also shows that the order of the fields
    // within a key does not matter.
    EXPECT_EQ(p.requiredKeys[1].lower, "[F1]");

    // Nothing is required of a setup where the profile names nothing.
    CheckProfile empty;
    EXPECT_TRUE(readCheckProfile("{}", empty, errors));
    EXPECT_FALSE(empty.trailerKey || empty.readsTrack1 || empty.maxFieldCharacters);
}

TEST(CheckProfile, NamesEachWrongField) {
    const struct {
        const char* text;
        // The complete list expected, in order. The limits are tried from just outside: 0 and 256
        // miss the range 1 to 255 by one, while 1.5 lies inside it but is no whole number.
        std::vector<std::string> errors;
    } cases[] = {
        {"{", {"not JSON"}},
        {"[1]", {"document: [1] is not an object"}},
        {R"({"description": 5, "keepsSentinels": 1})",
         {"description: is not a string", "keepsSentinels: 1 is not true or false"}},
        {R"({"trailerKey": ""})", {"trailerKey: \"\" is not a definition in bracket form"}},
        {R"({"maxFieldCharacters": 0})", {"maxFieldCharacters: 0 is not within 1 to 255"}},
        {R"({"maxFieldCharacters": 256})", {"maxFieldCharacters: 256 is not within 1 to 255"}},
        {R"({"maxFieldCharacters": 1.5})", {"maxFieldCharacters: 1.5 is not within 1 to 255"}},
        {R"({"requiredKeys": {"name": "Total"}})",
         {"requiredKeys: {\"name\":\"Total\"} is not an array"}},
        // A wrong element is named and the elements after it are still read.
        {R"({"requiredKeys": [{"name": "Total"}, 5, {"name": "A", "lower": "[a]", "x": 1},
            {"name": 1, "lower": "[a]"}, {"name": "Void", "lower": true}]})",
         {"requiredKeys[0]: is not {\"name\": ..., \"lower\": ...}",
          "requiredKeys[1]: is not {\"name\": ..., \"lower\": ...}",
          "requiredKeys[2]: is not {\"name\": ..., \"lower\": ...}",
          "requiredKeys[3]: is not {\"name\": ..., \"lower\": ...}",
          "requiredKeys[4].lower: true is not a definition in bracket form"}},
        {R"({"readsTrack1": true, "colour": 1})",
         {"document: \"colour\" is not a field here (fields: description, keepsSentinels, "
          "maxFieldCharacters, readsTrack1, requiredKeys, trailerKey)"}},
    };
    for (const auto& c : cases) {
        // A fresh profile and list for each case keep the messages of an earlier document out of
        // the comparison, which takes the whole vector and so also fails on one message too many.
        CheckProfile p;
        std::vector<std::string> errors;
        EXPECT_FALSE(readCheckProfile(c.text, p, errors)) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

}  // namespace
}  // namespace talvo
