#include "legends/legend_text.h"

#include <gtest/gtest.h>

#include "keys/definition_text.h"

namespace talvo {
namespace {

const std::string kEnterSign = "\xE2\x97\x84\xE2\x94\x80\xE2\x94\x98";  // ◄─┘

// The stored form of a bracket text (the keys file's notation keeps the table readable).
std::string stored(std::string_view bracket, KeyboardLanguage language = KeyboardLanguage::usa) {
    return bracketToDefinition(bracket, language).value();
}

TEST(LegendText, WhatTheCashierReads) {
    struct Case {
        std::string definition;
        std::string printed;  // UTF-8
    };
    const Case cases[] = {
        {"", ""},
        // The characters a definition types, joined; a last Enter or Tab only ends the entry.
        {stored("00"), "00"},
        {stored("VOID[Enter]"), "VOID"},
        {stored("WWWWW"), "WWWWW"},
        {stored("Tacos[Tab]"), "Tacos"},
        {stored("Tacos"), "Tacos"},
        {stored("Tacos 4.50[Pad \x11\xC4\xD9]"), "Tacos 4.50"},
        {stored("[Spc]Tacos[Spc]4.50[Spc]"), "Tacos 4.50"},
        {stored("[Pad 1][Pad 2][Pad .]5"), "12.5"},
        // Keys inside the text by their cap names, a word each.
        {stored("[F1]101[Enter]"), "F1 101"},
        {stored("ab[Enter]cd"), "ab " + kEnterSign + " cd"},
        {stored("[Esc]VOID[enter]"), "Esc VOID"},
        {stored("5[\x18][Delay]x"), "5 \xE2\x86\x91 x"},
        {stored("x[Enter][Enter]"), "x " + kEnterSign},
        // No character typed: the keys by their names.
        {stored("[AltF4]"), "Alt F4"},
        {stored("[altf4][Enter]"), "Alt F4"},
        {stored("[F10][F10][Enter]"), "F10 F10"},
        {stored("[^c][SHF1][#Del]"), "Ctrl C Shift F1 Del"},
        {stored("[Enter]"), kEnterSign},
        {stored("[Tab]"), "Tab"},
        {stored("[Left][Right]"), "\xE2\x86\x90 \xE2\x86\x92"},
        {stored("    "),
         "Space \xC3\x97"
         "4"},  // Space ×4
        {stored("[Spc]"), "Space"},
        {stored("[Delay]"), "Delay"},
        {stored("[Delay][PrtScr]"), "PrtScr"},
        {stored("[Caps][NumLock][ScrLock]"), "Caps Lock Num Lock Scroll Lock"},
        // The Func keys by their names, in the role words of a Func key and as tokens.
        {"Func1", "Func1"},
        {"Func1Tgl", "Func1Tgl"},
        {stored("[Func2]"), "Func2"},
        // Tokens that name no key as they are written; empty tokens print nothing.
        {"\xF9"
         "Bogus\xF9"
         "a\xF9",
         "Bogus a"},
        {"\xF9\xF9", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legendText(c.definition, KeyboardLanguage::usa), c.printed) << c.definition;
}

TEST(LegendText, NationalCharactersTypeThemselves) {
    // Language 1 (UK): the pound sign is a key of the national table.
    EXPECT_EQ(legendText(stored("\x9C"
                                "5",
                                KeyboardLanguage::uk),
                         KeyboardLanguage::uk),
              "\xC2\xA3"
              "5");
    EXPECT_EQ(legendText(stored("[Alt\x9C]", KeyboardLanguage::uk), KeyboardLanguage::uk),
              "Alt \xC2\xA3");
}

TEST(LegendText, EveryLevelOfAKey) {
    KeyEntry k;
    k.lower() = stored("VOID[Enter]");
    EXPECT_EQ(keyLegend(k, KeyboardLanguage::usa), (KeyLegend{"VOID", "", ""}));
    EXPECT_FALSE(keyLegend(k, KeyboardLanguage::usa).hasFuncLines());
    k.level(KeyLevel::func2) = stored("[AltF4]");
    const KeyLegend legend = keyLegend(k, KeyboardLanguage::usa);
    EXPECT_EQ(legend, (KeyLegend{"VOID", "", "Alt F4"}));
    EXPECT_TRUE(legend.hasFuncLines());
}

}  // namespace
}  // namespace talvo
