// The schema's patterns are checked by hand, in linear time: each check takes exactly the texts
// its regular expression takes.
#include "setup_schema.h"

#include <gtest/gtest.h>

#include <regex>

namespace talvo {
namespace {

using nlohmann::json;

// Walks nested objects depth first and appends each string found under "pattern". A "pattern"
// entry that is itself an object is not collected but searched like any other value; a value that
// is not an object ends the descent.
void collectPatterns(const json& schema, std::vector<std::string>& out) {
    if (schema.is_object()) {
        if (const auto p = schema.find("pattern"); p != schema.end() && p->is_string()) {
            out.push_back(*p);
        }
        for (const auto& [_, value] : schema.items())
            collectPatterns(value, out);
    }
}

TEST(SetupSchema, EveryPatternIsCheckedByHandAsItsExpressionReadsIt) {
    std::vector<std::string> patterns;
    collectPatterns(json::parse(setupSchemaText()), patterns);
    ASSERT_FALSE(patterns.empty());
    const char* const samples[] = {
        "",     "0",  "25",     "255",      "1234", "a",        "9 ",          " 9",
        "F9",   "f9", "F9 46",  "F9 46 31", "F946", "F9  46",   "F9 ",         " F9",
        "F9 4", "G0", "F9\t46", "F9 46 ",   "7",    "76 00 00", "F9 46 31 F9", "0F 0f 0F 0f",
    };
    for (const std::string& pattern : patterns) {
        const std::regex expression(pattern);
        for (const char* sample : samples) {
            const std::optional<bool> byHand = matchesSchemaPattern(pattern, sample);
            // An empty optional means the pattern has no hand-written check, so this must stop the
            // test before the dereference below.
            ASSERT_TRUE(byHand.has_value()) << pattern;
            // regex_search adds no anchoring of its own, so "F946" or " F9" is refused only if the
            // pattern's own anchors refuse it.
            EXPECT_EQ(*byHand, std::regex_search(sample, expression))
                << pattern << " on \"" << sample << "\"";
        }
    }
    EXPECT_FALSE(matchesSchemaPattern("^a*$", "aaa").has_value());
}

}  // namespace
}  // namespace talvo
