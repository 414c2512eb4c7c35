/*
 * Tests how a key name turns into a key number and flags, and the tables and index behind that
 * lookup. Names are tried with prefixes, in different letter case and under several languages,
 * where a national table can add to or override the main one. The last tests check the shape of
 * the tables and compare the index with a plain walk over the same rows.
 */
#include "keys/key_code.h"

#include "core/strings.h"
#include "keys/key_name_index.h"

#include <gtest/gtest.h>

#include "keys/key_name_table.h"

namespace talvo {
namespace {

// Expected key and flags for one name in one language; both zero means the name is not found.
struct NameCase {
    const char* name;
    std::uint16_t language;
    std::uint8_t key;
    std::uint8_t flags;
};

TEST(NameToKeyCode, NamesPrefixesAndNationalTables) {
    // The prefixes show in the flags: SH sets 0x10, ALT 0x08, ^ 0x04 and # 0x40. Names that merely
    // start like a prefix, such as Shft and Alt, are keys of their own, and # or ^ alone is the
    // character. ALTA gives the same code as ALTa, without the 0x10 that A has by itself. ALT and
    // ^ do not combine in either order.
    const NameCase cases[] = {
        {"F1", 0, 0x05, 0x00},
        {"f1", 0, 0x05, 0x00},
        {"A", 0, 0x1C, 0x10},
        {"a", 0, 0x1C, 0x00},
        {"SHF1", 0, 0x05, 0x10},
        {"altx", 0, 0x22, 0x08},
        {"^C", 0, 0x21, 0x04},
        {"#Enter", 0, 0x5A, 0x40},
        {"ALTLeft", 0, 0x6B, 0x08},
        {"#Left", 0, 0x6B, 0x60},
        {"Shft", 0, 0x12, 0x00},
        {"SHShft", 0, 0x12, 0x10},
        {"Delay", 0, 0x0A, 0xAB},
        {"#", 0, 0x26, 0x10},
        {"^", 0, 0x36, 0x10},
        {"SH", 0, 0, 0},
        {"Alt", 0, 0x11, 0x00},
        {"ALTa", 0, 0x1C, 0x08},
        {"ALTA", 0, 0x1C, 0x08},
        {"ALT^x", 0, 0, 0},
        {"^ALTx", 0, 0, 0},
        {"", 0, 0, 0},
        {"Nope", 0, 0, 0},
        {"Pad \x11\xC4\xD9", 0, 0x5A, 0x20},
        {"pad 5", 0, 0x73, 0x00},
        {" ", 0, 0x29, 0x00},
        {"Func1Tgl", 0, 0xDD, 0x80},
        {"Func1Tgl1", 0, 0, 0},
        {"\x18", 0, 0x75, 0x20},
        {"\x11\xCD", 0, 0x66, 0x00},
        {"z", 4, 0x35, 0x00},
        {"y", 4, 0x35, 0x00},
        {"'", 4, 0x55, 0x00},
        {"\x9C", 0, 0, 0},
        {"\x9C", 1, 0x26, 0x10},
        {"MacKey", 8, 0x0E, 0x00},
        {"MACKEY", 8, 0x0E, 0x00},
        {"MacKey", 0, 0, 0},
        // A language without a table uses the main table alone.
        {"y", 200, 0x35, 0x00},
        {"\x9C", 9, 0, 0},
        {"MacKey", 255, 0, 0},
        {"\x82", 5, 0x1E, 0x00},
        {"\x80", 2, 0x5D, 0x00},  // lowered, Ç meets the row of ç first
        {"#^a", 0, 0x1C, 0x04},
        {"^Del", 0, 0x71, 0x04},
        {"#Del", 0, 0x71, 0x60},
        {"SHA", 0, 0x1C, 0x10},
        {"Func", 0, 0xAA, 0x80},
    };
    for (const NameCase& c : cases) {
        const KeyCode code = nameToKeyCode(c.name, languageOfNumber(c.language));
        EXPECT_EQ(code.key, c.key) << "name '" << c.name << "' language " << c.language;
        EXPECT_EQ(code.flags, c.flags) << "name '" << c.name << "' language " << c.language;
    }
}

TEST(NameToKeyCode, DroppedExtendedBitNeverSticks) {
    // ALTDel loses the 0x20 that Del carries. Del is looked up second to show that the loss stayed
    // with that one result and did not reach the table.
    EXPECT_EQ(nameToKeyCode("ALTDel", KeyboardLanguage::usa), (KeyCode{0x71, 0x08}));
    EXPECT_EQ(nameToKeyCode("Del", KeyboardLanguage::usa), (KeyCode{0x71, 0x20}));
}

TEST(KeyNameTable, HoldsItsRowsInOrderWithEndEntries) {
    const auto main = keyNameTable();
    ASSERT_EQ(main.size(), 141u);
    EXPECT_EQ(main[0].nameView(), " ");
    EXPECT_EQ(main[139].nameView(), "Open");
    EXPECT_EQ(main[140].length, 0);
    // Sizes count the closing entry of length 0. Language 0 has no national table at all, hence
    // the test for empty before back().
    const std::size_t sizes[] = {0, 8, 31, 31, 28, 45, 50, 47, 31};
    for (std::uint16_t lang = 0; lang < 9; ++lang) {
        const auto t = nationalKeyTable(languageOfNumber(lang));
        EXPECT_EQ(t.size(), sizes[lang]) << lang;
        if (!t.empty()) {
            EXPECT_EQ(t.back().length, 0) << lang;
        }
    }
    EXPECT_TRUE(nationalKeyTable(languageOfNumber(9)).empty());
}

TEST(KeyNameTable, TheIndexFindsWhatAWalkFinds) {
    // Every name of every table, in any case, finds the first entry that walk from the start
    // meets (some tables hold a name twice); names of no table find nothing.
    for (std::uint16_t table = 0; table <= 8; ++table) {
        const auto t = table == 0 ? keyNameTable() : nationalKeyTable(languageOfNumber(table));
        // The reference search: it ignores case, stops at the end entry and returns the address of
        // the first match. Because addresses are compared, an index that picked the second of two
        // equal names would fail.
        auto walk = [&](std::string_view name) -> const KeyNameEntry* {
            for (std::size_t i = 0; i < t.size() && i < 141 && t[i].length; ++i)
                if (lowerStr(t[i].nameView()) == lowerStr(name)) return &t[i];
            return nullptr;
        };
        for (const KeyNameEntry& e : t) {
            if (e.length == 0) break;
            for (const std::string& name :
                 {std::string(e.nameView()), upperStr(e.nameView()), lowerStr(e.nameView())}) {
                EXPECT_EQ(findKeyName(table, name), walk(name)) << table << " " << name;
            }
        }
        // Enterprise begins with a real key name and must not match it; the empty name must not
        // match the end entry, whose length is also 0.
        for (const char* absent : {"Bogus", "", "Enterprise", "F13"})
            EXPECT_EQ(findKeyName(table, absent), walk(absent)) << table << " " << absent;
    }
    EXPECT_EQ(findKeyName(9, "Enter"), nullptr);
}

}  // namespace
}  // namespace talvo
