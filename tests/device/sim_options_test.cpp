/*
 * Checks how the comma-separated option text of the simulated keyboard becomes a SimOptions value.
 * A good text fills the options, with defaults for what it leaves out; a bad one leaves them empty
 * and sets an error text instead.
 */
#include "device/sim_options.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(SimOptions, ParsesEveryOption) {
    // Only a comma ends a value, so the path keeps its space.
    const auto p = parseSimOptions(
        "transcript=/tmp/a b.txt,version=7,fail=3,nak=4,badecho=5,corners=300,language=4,"
        "units=3,swap=250");
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->transcript, "/tmp/a b.txt");
    EXPECT_EQ(p.options->version, 7);
    EXPECT_EQ(p.options->fail, 3);
    EXPECT_EQ(p.options->nak, 4);
    EXPECT_EQ(p.options->badEcho, 5);
    EXPECT_EQ(p.options->cornersMs, 300u);
    EXPECT_EQ(p.options->language, KeyboardLanguage::germany);
    EXPECT_EQ(p.options->units, 3);
    EXPECT_EQ(p.options->swapMs, 250u);

    const auto d = parseSimOptions("");
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->version, 1);
    EXPECT_EQ(d.options->cornersMs, 500u);
    // 0 is the default and means that no frame fails, yet "fail=0" written out is refused below.
    EXPECT_EQ(d.options->fail, 0);
    EXPECT_EQ(d.options->units, 1);
    EXPECT_EQ(d.options->swapMs, 1000u);

    const auto n = parseSimOptions("version=none,corners=never");
    ASSERT_TRUE(n.options);
    // "none" and "never" empty the optional, which differs from leaving the option out: that gives
    // 1 and 500.
    EXPECT_FALSE(n.options->version);
    EXPECT_FALSE(n.options->cornersMs);
}

TEST(SimOptions, RejectsWhatItDoesNotKnow) {
    // Covers numbers out of range, words in place of numbers, trailing characters as in "1x", a
    // missing value and an unknown name.
    for (const char* text : {"version=10", "version=x", "fail=0", "nak=-1", "corners=soon",
                             "transcript=", "speed=9600", "fail", "badecho=1x", "language=9",
                             "units=0", "swap=soon", "swap=-5"}) {
        const auto p = parseSimOptions(text);
        EXPECT_FALSE(p.options) << text;
        EXPECT_NE(p.error.find("simulated keyboard"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace talvo
