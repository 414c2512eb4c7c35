/*
 * Checks the in-memory keyboard setup: what a new setup resets and what it leaves alone, how key
 * numbers map to rows and columns, what each keyboard type offers, and how keypad mode empties the
 * grid. Type and mode work together: the keypad rule derives keypadMode from the keyboard type,
 * and that flag in turn switches key shapes off. Rows and columns count from 1 throughout.
 */
#include "core/keyboard_setup.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(KeyboardSetup, NewSetupDefaults) {
    KeyboardSetup s;
    // These values are set before newSetup so that the checks below can tell a field that is
    // reset, like the shape, from one that is kept, like the track count.
    s.msr.tracks = 5;
    s.msr.interTrackKey = "kept";
    s.keyAt(3, 4).shape = 0x08;
    s.newSetup();
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const KeyEntry& k = s.keyAt(r, c);
            EXPECT_EQ(k.keyCode, std::string(2, '\0'));
            EXPECT_TRUE(k.lower().empty() && k.definition[1].empty() && k.definition[2].empty());
            EXPECT_EQ(k.shape, 0);
            EXPECT_EQ(k.repeatLevels, 0);
            // Each key takes two screen rows and six screen columns, starting at 1: key (7,12)
            // sits at row 13, column 67.
            EXPECT_EQ(k.screenRow, 2 * r - 1);
            EXPECT_EQ(k.screenColumn, 6 * c - 5);
        }
    }
    EXPECT_EQ(s.keyAt(1, 1).positionCode, 3);
    EXPECT_EQ(s.keyAt(2, 1).positionCode, 9);
    EXPECT_EQ(s.keyAt(4, 5).positionCode, 31);
    EXPECT_EQ(s.keyAt(7, 12).positionCode, 94);
    EXPECT_EQ(s.options.keyboardType, KeyboardType::preh);
    EXPECT_EQ(s.options.keyClick, 1);
    EXPECT_EQ(s.options.macroPlayDelay, "5");
    EXPECT_EQ(s.options.keyDelayTime, "100");
    EXPECT_EQ(s.msr.dataPlayDelay, "5");
    EXPECT_EQ(s.msr.separatorKey, "\xF9=\xF9");
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // Enter would be read as part of it.
    EXPECT_EQ(s.msr.trailerKey,
              "\xF9"
              "Enter\xF9");
    EXPECT_TRUE(s.msr.headerKey.empty());
    EXPECT_EQ(s.msr.tracks, 5);  // survives File New
    EXPECT_EQ(s.msr.interTrackKey, "kept");
}

TEST(KeyboardSetup, KeyAddressing) {
    // Keys are numbered row by row, twelve to a row: 84 is (7-1)*12+12 and 13 is (2-1)*12+1.
    EXPECT_EQ(keyPosition(84).row, 7);
    EXPECT_EQ(keyPosition(84).column, 12);
    EXPECT_EQ(keyPosition(13).row, 2);
    EXPECT_EQ(keyPosition(13).column, 1);
    EXPECT_EQ(keyNumber(2, 1), 13);
    // The samples sit on both sides of the pad's edges: it covers rows 2 to 5 and columns 5 to 8,
    // so (2,5) and (5,8) are its inner corners.
    EXPECT_TRUE(isOutsideKeypad(1, 5));
    EXPECT_TRUE(isOutsideKeypad(2, 4));
    EXPECT_TRUE(isOutsideKeypad(6, 8));
    EXPECT_TRUE(isOutsideKeypad(3, 9));
    EXPECT_FALSE(isOutsideKeypad(2, 5));
    EXPECT_FALSE(isOutsideKeypad(5, 8));
}

TEST(KeyboardSetup, TypesAndWhatEachOffers) {
    struct Row {
        std::uint16_t number;
        const char* name;
        const char* batchLine;
        Programming programming;
        bool shapes, kbd, keypad;
    };
    const Row rows[] = {
        {0, "No Macros", "Setup Keyboard type = No Macros", Programming::keyFrames, false, false,
         false},
        {1, "Reduced Macros", "Setup Keyboard type = Reduced Macros", Programming::reducedImage,
         false, false, false},
        {2, "ORVEK-E/Preh", "Setup Keyboard type = ORVEK-E/Preh Martix", Programming::fullImage,
         false, true, false},
        {3, "Reserved", "", Programming::none, false, false, false},
        {4, "Slate 4X4 Pad", "Setup Keyboard type = Slate 4X4 Pad", Programming::fullImage, false,
         false, true},
        {5, "ORVEK-E/Cherry", "Setup Keyboard type = ORVEK-E/Cherry keys", Programming::fullImage,
         true, true, false},
        {9, "Unknown type", "", Programming::fullImage, false, false, false},
    };
    for (const Row& r : rows) {
        // keyboardTypeOf does not clamp: number 9 keeps a value of its own and gets the "Unknown
        // type" traits. Bringing it into range is left to clampKeyboardType.
        const KeyboardTypeTraits& t = keyboardTypeTraits(keyboardTypeOf(r.number));
        EXPECT_EQ(t.name, r.name);
        EXPECT_EQ(t.batchLine, r.batchLine) << r.name;
        EXPECT_EQ(t.programming, r.programming) << r.name;
        EXPECT_EQ(t.keyShapes, r.shapes) << r.name;
        EXPECT_EQ(t.keyboardInterface, r.kbd) << r.name;
        EXPECT_EQ(t.keypad, r.keypad) << r.name;
    }
    KeyboardSetup s;
    s.options.keyboardType = keyboardTypeOf(9);
    s.clampKeyboardType();  // above 5 counts as 2
    EXPECT_EQ(s.options.keyboardType, KeyboardType::preh);
    s.options.keyboardType = KeyboardType::cherry;
    EXPECT_TRUE(hasKeyShapes(s));
    // The cherry type alone is not enough for shapes; keypad mode overrides it.
    s.keypadMode = true;
    EXPECT_FALSE(hasKeyShapes(s));
}

TEST(KeyboardSetup, KeypadRuleEmptiesKeysOutsideThePad) {
    KeyboardSetup s;
    s.newSetup();
    for (auto& k : s.grid) {
        k.lower() =
            "\xF9"
            "a\xF9";
        k.repeatLevels = 7;
    }
    s.options.keyboardType = KeyboardType::slatePad;
    // The rule reads the type set just above, so the type must be assigned first. It turns keypad
    // mode on and empties only the keys outside the pad.
    s.applyKeypadRule();
    EXPECT_TRUE(s.keypadMode);
    EXPECT_EQ(s.keyAt(2, 5).lower(),
              "\xF9"
              "a\xF9");
    EXPECT_EQ(s.keyAt(2, 5).repeatLevels, 7);
    for (auto [r, c] : {std::pair{1, 5}, {2, 4}, {6, 8}, {3, 9}}) {
        // A key emptied by this rule holds one zero byte as its code, whereas a new setup gives
        // two.
        EXPECT_EQ(s.keyAt(r, c).keyCode, std::string(1, '\0'));
        EXPECT_TRUE(s.keyAt(r, c).lower().empty());
        EXPECT_EQ(s.keyAt(r, c).repeatLevels, 0);
    }
    // Applying the rule again after a change of type is what clears the flag.
    s.options.keyboardType = KeyboardType::preh;
    s.applyKeypadRule();
    EXPECT_FALSE(s.keypadMode);
}

}  // namespace
}  // namespace talvo
