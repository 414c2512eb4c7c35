#include "keys/pc_keystrokes.h"

#include <gtest/gtest.h>

#include "keys/key_name_table.h"

namespace talvo {
namespace {

TEST(PcKeystrokes, WhatThePcGetsForACode) {
    struct Case {
        std::uint8_t key, flags;
        std::uint16_t layout;
        std::optional<std::uint16_t> word;
    };
    const Case cases[] = {
        {0x1C, 0x00, 0, 0x1E61},        // a
        {0x1C, 0x10, 0, 0x1E41},        // A: Shift and a
        {0x16, 0x10, 0, 0x0221},        // !
        {0x35, 0x00, 0, 0x1579},        // the key of y in the USA ...
        {0x35, 0x00, 4, 0x2C7A},        // ... types z in Germany
        {0x35, 0x10, 4, 0x2C5A},        // and Z with Shift
        {0x4E, 0x00, 4, 0x00E1},        // German sharp s: no US key
        {0x29, 0x00, 0, 0x3920},        // space
        {0x5A, 0x00, 0, 0x1C0D},        // Enter
        {0x5A, 0x20, 0, 0xE00D},        // keypad Enter
        {0x0C, 0x08, 0, 0x6B00},        // Alt-F4
        {0x05, 0x10, 0, 0x5400},        // Shift-F1
        {0x1C, 0x04, 0, 0x1E01},        // Ctrl-A
        {0x6B, 0x20, 0, 0x4B00},        // Left
        {0x6B, 0x08, 0, 0x9B00},        // ALTLeft: Alt with the key of keypad 4
        {0x6C, 0x00, 0, 0x4737},        // keypad 7, Num Lock on
        {0x4A, 0x20, 0, 0xE02F},        // keypad /
        {0x12, 0x00, 0, 0xFF02},        // left Shift alone
        {0x14, 0x20, 0, 0xFF04},        // right Ctrl alone
        {0x11, 0x00, 0, 0xFF88},        // left Alt alone
        {0x77, 0x00, 0, 0xFF20},        // Num Lock
        {0x58, 0x00, 0, std::nullopt},  // Caps Lock gives no keystroke
        {0xAA, 0x80, 0, std::nullopt},  // the keyboard's Func1 key
        {0x02, 0x80, 0, std::nullopt},  // PrtScr
        {0x0A, 0xAB, 0, std::nullopt},  // Delay
        {0x00, 0x00, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pcKeystroke({c.key, c.flags}, languageOfNumber(c.layout)), c.word)
            << std::hex << int(c.key) << " " << int(c.flags) << " layout " << c.layout;
    }
}

TEST(PcKeystrokes, KeyNamesOfCodes) {
    struct Case {
        std::uint8_t key, flags;
        std::uint16_t language;
        const char* name;
    };
    const Case cases[] = {
        {0x5A, 0x00, 0, "Enter"},  {0x29, 0x00, 0, "Spc"},   {0x75, 0x20, 0, "Up"},
        {0x12, 0x00, 0, "LShft"},  {0xAA, 0x80, 0, "Func1"}, {0x0C, 0x08, 0, "AltF4"},
        {0x1C, 0x10, 0, "A"},      {0x1C, 0x04, 0, "^A"},    {0x05, 0x10, 0, "ShF1"},
        {0x5A, 0x40, 0, "#Enter"}, {0x35, 0x00, 4, "z"},     {0x35, 0x00, 0, "y"},
        {0x35, 0x10, 4, "Z"},      {0x64, 0xAB, 0, "Delay"}, {0x1C, 0x18, 0, ""},
        {0x00, 0x00, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeName({c.key, c.flags}, languageOfNumber(c.language)), c.name) << c.name;
}

TEST(PcKeystrokes, EveryNamedCodeHasANameThatGivesItBack) {
    for (std::uint16_t number = 0; number < kLanguageCount; ++number) {
        const KeyboardLanguage language = languageOfNumber(number);
        for (auto table : {nationalKeyTable(language), keyNameTable()}) {
            for (const KeyNameEntry& e : table) {
                if (e.length == 0) continue;
                for (const std::string prefix : {"", "Alt", "^", "Sh", "#"}) {
                    const std::string name = prefix + std::string(e.nameView());
                    const KeyCode code = nameToKeyCode(name, language);
                    if (code.isNone()) continue;
                    const std::string back = keyCodeName(code, language);
                    ASSERT_FALSE(back.empty()) << name << " language " << number;
                    EXPECT_EQ(nameToKeyCode(back, language), code)
                        << name << " -> " << back << " language " << number;
                }
            }
        }
    }
}

TEST(PcKeystrokes, TheCheckComparesKeysAsAPcSeesThem) {
    EXPECT_TRUE(sameKeystroke(0x1E61, 0x0061));   // a, whatever the scan code
    EXPECT_TRUE(sameKeystroke(0x4737, 0x4700));   // keypad 7 with Num Lock on or off
    EXPECT_FALSE(sameKeystroke(0x4737, 0x0837));  // keypad 7 is not the 7 above the letters
    EXPECT_FALSE(sameKeystroke(0xE00D, 0x1C0D));  // keypad Enter is not Enter
    EXPECT_FALSE(sameKeystroke(0xE02F, 0xE00D));
    EXPECT_TRUE(sameKeystroke(0x4800, 0x48E0));   // the grey Up as the keypad's
    EXPECT_FALSE(sameKeystroke(0xFF02, 0xFF01));  // left and right Shift
    EXPECT_FALSE(sameKeystroke(0x1579, 0x2C7A));  // y and z

    EXPECT_EQ(expectedKeystroke("y", KeyboardLanguage::germany),
              0x1579u);  // a character stands for itself
    EXPECT_EQ(expectedKeystroke("Pad 7", KeyboardLanguage::usa), 0x4737u);
    EXPECT_EQ(expectedKeystroke("Func1", KeyboardLanguage::usa), std::nullopt);
    EXPECT_EQ(expectedKeystroke(kEnterArrowName, KeyboardLanguage::usa), 0x1C0Du);
}

TEST(PcKeystrokes, TypedKeysByName) {
    EXPECT_EQ(keystrokeToken(0x1C0D), "Enter");
    EXPECT_EQ(keystrokeToken(0x4800), "Up");
    EXPECT_EQ(keystrokeToken(0x4737), "Pad 7");
    EXPECT_EQ(keystrokeToken(0xE00D), kPadEnterName);
    EXPECT_EQ(keystrokeToken(0xFF02), "LShft");
    EXPECT_EQ(keystrokeToken(0x1E61), "a");
    EXPECT_EQ(keystrokeToken(0x3920), " ");
    EXPECT_EQ(bracketToken("["), "[[");
    EXPECT_EQ(bracketToken("x"), "x");
    EXPECT_EQ(bracketToken("F1"), "[F1]");
}

}  // namespace
}  // namespace talvo
