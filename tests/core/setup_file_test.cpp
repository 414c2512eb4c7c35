/*
 * Tests the encoder and decoder of setup files down to single bytes. encodeSetupFile() turns a
 * KeyboardSetup into fixed-size records, the 84 keys first and the options after them, and
 * decodeSetupFile() fills a KeyboardSetup from a file whose generation the caller names. Some
 * tests compare raw bytes at fixed offsets, some write and read back, and others damage records or
 * build old files by hand to pin down what the reader puts in place of a bad value. The target
 * gets resetGrid() before each decode.
 */
#include "core/setup_file.h"

// The setup file format: the byte layout of each generation, encoding and decoding.
#include "core/setup_file.h"

#include <gtest/gtest.h>

#include "support/old_setup_record.h"

namespace talvo {
namespace {

using test::oldRecord;

// Record k counts from 0, so key n lies in record n - 1. An offset past the end of the file makes
// substr throw std::out_of_range, which fails the test.
std::string record(const std::string& file, std::size_t k, std::size_t size = kRecordSize) {
    return file.substr(k * size, size);
}

// In a key record the key code starts at 5 behind its length byte, the first definition at 10
// likewise, and the repeat flags are at 193. The 183 bytes from 10 up to 193 are room for three
// definitions of one length byte and 60 characters. Bytes not set in want must be zero.
TEST(SetupFile, KeyRecordLayout) {
    KeyboardSetup s;
    s.newSetup();
    KeyEntry& k = s.keyAt(1, 1);
    // The explicit count keeps the zero byte, at which a plain literal would end.
    k.keyCode = std::string("\x76\x00", 2);
    // The literal is split because a hex escape takes in the hex digits that follow it, and the E
    // of Esc is one.
    k.lower() =
        "\xF9"
        "Esc\xF9";
    k.repeatLevels = 1;
    const std::string r = record(encodeSetupFile(s), 0);
    std::string want(kRecordSize, '\0');
    want[4] = 0x03;
    // The code bytes 76 00 are written as 76 01: bit 0 of the second byte carries the repeat flag
    // of the lower level, set here by repeatLevels = 1.
    want.replace(5, 3, "\x02\x76\x01");
    want.replace(10, 6,
                 "\x05\xF9"
                 "Esc\xF9");
    want[193] = 0x01;
    EXPECT_EQ(r, want);
}

TEST(SetupFile, OptionRecordsOfANewSetupAndBack) {
    KeyboardSetup s;
    s.newSetup();
    const std::string file = encodeSetupFile(s);
    ASSERT_EQ(file.size(), kGeneration3Size);
    EXPECT_EQ(file.substr(84 * kRecordSize, 3 * kRecordSize), std::string(3 * kRecordSize, '\0'));
    // Text options lie where a key has its first definition: length at 10, text from 11. The cast
    // is needed because char may be signed, and a length above 127 would turn negative.
    auto text = [&](std::size_t k) {
        const std::string r = record(file, k);
        return r.substr(11, static_cast<unsigned char>(r[10]));
    };
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(record(file, k)[1]); };
    EXPECT_EQ(text(87), "");
    EXPECT_EQ(byte(88), 5);
    EXPECT_EQ(text(89), "");
    EXPECT_EQ(text(90),
              "\xF9"
              "Enter\xF9");
    EXPECT_EQ(text(91), "\xF9=\xF9");
    // 0x0A is 2 << 2 | 2: the keyboard type preh from bit 2 up, the key click in bit 1, and bit 0,
    // the checksum mode, clear.
    EXPECT_EQ(byte(92), 0x0A);
    EXPECT_EQ(byte(93), 5);
    EXPECT_EQ(byte(94), 100);
    EXPECT_EQ(byte(95), 0);
    EXPECT_EQ(byte(96), 0);
    for (std::size_t k : {97, 98, 99})
        EXPECT_EQ(byte(k), 0x80);

    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, file);
    EXPECT_EQ(back.loadedFormat, LoadedFormat::current);
    EXPECT_EQ(back.options.keyboardType, KeyboardType::preh);
    EXPECT_EQ(back.options.keyClick, 1);
    EXPECT_EQ(back.options.macroPlayDelay, "5");
    EXPECT_EQ(back.options.keyDelayTime, "100");
    EXPECT_EQ(back.msr.dataPlayDelay, "5");
    EXPECT_EQ(back.msr.trailerKey, s.msr.trailerKey);
    EXPECT_EQ(back.msr.separatorKey, s.msr.separatorKey);
    EXPECT_EQ(back.msr.tracks, 0);
}

TEST(SetupFile, WriteThenReadGivesTheSameSetup) {
    KeyboardSetup s;
    s.newSetup();
    for (int n = 1; n <= kKeyCount; ++n) {
        KeyEntry& k = s.key(n);
        // The mask clears bit 0, which the file uses for the lower level's repeat flag. For n = 5
        // it gives 14, and with repeatLevels 5 this is read back as 15, which the check below
        // allows for.
        k.keyCode = std::string{static_cast<char>(n), static_cast<char>(n * 3 & 0xFE)};
        k.lower() = "\xF9" + std::to_string(n) + "\xF9";
        k.definition[1] = std::string(60, static_cast<char>('A' + n % 26));
        k.definition[2] = n % 2 ? "\xF9"
                                  "F1\xF9"
                                : "";
        k.repeatLevels = static_cast<std::uint8_t>(n % 8);
        // These two shapes survive the reader because they stand on consecutive keys. On keys
        // without a partner both come back as 0, as the end of CurrentReaderRepairsDamagedRecords
        // shows.
        k.shape = n == 30 ? 0x08 : (n == 31 ? 0x10 : 0);
        k.positionCode = static_cast<std::uint8_t>(200 - n);
    }
    s.options = {KeyboardType::cherry, 0, "255", "0", KeyboardLanguage::polish};
    // The four key texts differ, so two of them exchanged by the reader or the writer alone would
    // show.
    s.msr = {255, 0x0F, "1", "\xF9h\xF9", "\xF9s\xF9", "\xF9i\xF9", "\xF9t\xF9"};
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, encodeSetupFile(s));
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyEntry& a = s.key(n);
        const KeyEntry& b = back.key(n);
        EXPECT_EQ(b.keyCode.at(0), a.keyCode.at(0)) << n;
        EXPECT_EQ(b.keyCode.at(1), a.keyCode.at(1) | (a.repeatLevels & 1)) << n;
        EXPECT_EQ(b.definition, a.definition) << n;
        EXPECT_EQ(b.repeatLevels, a.repeatLevels) << n;
        EXPECT_EQ(b.shape, a.shape) << n;
        EXPECT_EQ(b.positionCode, a.positionCode) << n;
    }
    EXPECT_EQ(back.options.keyboardType, KeyboardType::cherry);
    EXPECT_EQ(back.options.keyClick, 0);
    EXPECT_EQ(back.options.macroPlayDelay, "255");
    EXPECT_EQ(back.options.keyDelayTime, "0");
    EXPECT_EQ(back.options.language, KeyboardLanguage::polish);
    EXPECT_EQ(back.msr.tracks, 255);
    EXPECT_EQ(back.msr.options, 0x0F);
    EXPECT_EQ(back.msr.dataPlayDelay, "1");
    EXPECT_EQ(back.msr.headerKey, s.msr.headerKey);
    EXPECT_EQ(back.msr.separatorKey, s.msr.separatorKey);
    EXPECT_EQ(back.msr.interTrackKey, s.msr.interTrackKey);
    EXPECT_EQ(back.msr.trailerKey, s.msr.trailerKey);
}

// Numbers are kept as text in the setup but as one byte in the file: 300 is 256 + 44 and comes
// back as 44, and text that is no number becomes 0.
TEST(SetupFile, NumbersKeepTheirLowByte) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyDelayTime = "300";
    s.options.macroPlayDelay = "abc";
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, encodeSetupFile(s));
    EXPECT_EQ(back.options.keyDelayTime, "44");
    EXPECT_EQ(back.options.macroPlayDelay, "0");
}

TEST(SetupFile, CurrentReaderRepairsDamagedRecords) {
    KeyboardSetup s;
    s.newSetup();
    s.msr.interTrackKey = "\xF9x\xF9";
    std::string file = encodeSetupFile(s);
    // Without the marker the reader uses its own values: tracks becomes 2 although 0 was written,
    // and the inter-track key is dropped.
    file[97 * kRecordSize + 1] = 0x00;    // no extended-options marker
    // 0x3E is 15 << 2 | 2. The reader replaces type 15 by preh but still uses the click bit beside
    // it.
    file[92 * kRecordSize + 1] = 0x3E;    // click, no checksum bit, type 15
    file[5 * kRecordSize + 194] = 61;     // impossible shape
    // Record 6 is key 7. The stored length 255 is cut to the 60 bytes of the field when read,
    // while overlongTexts() below reports the 255 itself.
    file[6 * kRecordSize + 10] = '\xFF';  // length beyond the field
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, file);
    EXPECT_EQ(back.msr.tracks, 2);
    EXPECT_TRUE(back.msr.interTrackKey.empty());
    EXPECT_EQ(back.options.keyClick, 1);
    EXPECT_EQ(back.msr.options & 1, 0);
    EXPECT_EQ(back.options.keyboardType, KeyboardType::preh);
    EXPECT_EQ(back.key(6).shape, 0);
    EXPECT_EQ(back.key(7).lower().size(), 60u);
    // The texts whose length goes past their field are named, for kbdtool check.
    file[90 * kRecordSize + 10] = 61;  // the trailer key
    const std::vector<OverlongText> overlong = overlongTexts(file);
    ASSERT_EQ(overlong.size(), 2u);
    EXPECT_EQ(overlong[0].key, 7);
    EXPECT_EQ(overlong[0].level, 1);
    EXPECT_EQ(overlong[0].length, 255);
    EXPECT_EQ(overlong[1].stripeKey, "trailerKey");
    EXPECT_EQ(overlong[1].length, 61);
    EXPECT_TRUE(overlongTexts(encodeSetupFile(s)).empty());

    // Neither shape has its partner on a neighbouring key, so the reader clears both.
    s.keyAt(1, 1).shape = 0x10;
    s.keyAt(2, 2).shape = 0x08;
    back.resetGrid();
    decodeSetupFile(back, SetupGeneration::third, encodeSetupFile(s));
    for (const auto& k : back.grid)
        EXPECT_EQ(k.shape, 0);
}

TEST(SetupFile, GenerationOneAndTwo) {
    std::string gen1;
    for (int k = 0; k < kKeyCount; ++k)
        gen1 += oldRecord("F1", 7, "\x05\x01");
    // Each replacement is as long as the record it displaces, so the keys behind it keep their
    // places.
    gen1.replace(1 * kOldRecordSize, kOldRecordSize, oldRecord("\x11\xCD\x10", 9, "\x0D\x00"));
    gen1.replace(2 * kOldRecordSize, kOldRecordSize, oldRecord("\x11\xCD\x10", 9, "", "Lbl"));
    gen1.replace(3 * kOldRecordSize, kOldRecordSize, oldRecord("", 1, ""));
    KeyboardSetup s;
    s.newSetup();
    s.resetGrid();
    decodeSetupFile(s, SetupGeneration::first, gen1);
    EXPECT_EQ(s.loadedFormat, LoadedFormat::old);
    EXPECT_EQ(s.key(1).lower(),
              "\xF9"
              "F1\xF9");
    EXPECT_EQ(s.key(1).keyCode, "\x05\x01");
    // Taken from bit 0 of the second key code byte, 0x01.
    EXPECT_EQ(s.key(1).repeatLevels, 1);
    EXPECT_EQ(s.key(1).positionCode, 7);
    // Tab comes from the text bytes 11 CD 10 and not from the key code: in the second generation
    // below, key 3 reads as Tab too, and its record is built without 0D.
    EXPECT_EQ(s.key(2).lower(),
              "\xF9"
              "Tab\xF9");
    EXPECT_EQ(s.key(3).lower(),
              "\xF9"
              "Lbl\xF9");  // the label wins
    EXPECT_EQ(s.key(4).lower(), "\xF9\xF9");
    EXPECT_TRUE(s.key(1).definition[1].empty());
    // gen1 consists of the 84 key records alone, so the options and stripe-reader values from here
    // on are the reader's own.
    EXPECT_EQ(s.options.keyboardType, KeyboardType::noMacros);
    EXPECT_EQ(s.options.keyClick, 1);
    EXPECT_TRUE(s.msr.headerKey.empty());
    EXPECT_EQ(s.msr.trailerKey,
              "\xF9"
              "Enter\xF9");
    EXPECT_EQ(s.msr.interTrackKey,
              "\xF9"
              "Enter\xF9");
    EXPECT_EQ(s.msr.tracks, 2);

    std::string gen2 = gen1.substr(0, kKeyCount * kOldRecordSize);
    gen2.resize(kGeneration2Size, '\0');
    gen2.replace(129 * kOldRecordSize, kOldRecordSize, oldRecord("Esc", 0, ""));
    std::string click = oldRecord("", 0, "");
    // The same byte 2 goes into two records with different results: the key click takes it as on,
    // the checksum mode as off.
    click[17] = 2;
    gen2.replace(131 * kOldRecordSize, kOldRecordSize, click);
    gen2.replace(132 * kOldRecordSize, kOldRecordSize, click);
    // Only the grid is reset, so s still has the stripe-reader keys of the first decode. The
    // second one must set the header key and clear the trailer key, which was Enter.
    s.resetGrid();
    decodeSetupFile(s, SetupGeneration::second, gen2);
    EXPECT_EQ(s.key(3).lower(),
              "\xF9"
              "Tab\xF9");  // labels are not read
    EXPECT_EQ(s.msr.headerKey,
              "\xF9"
              "Esc\xF9");
    EXPECT_TRUE(s.msr.trailerKey.empty());
    EXPECT_EQ(s.options.keyClick, 1);
    EXPECT_EQ(s.msr.options, 0);  // only the byte 1 means checksum mode
    EXPECT_EQ(s.msr.separatorKey, "\xF9=\xF9");
}

TEST(SetupFile, KeypadKeysOutsideThePadAreWrittenEmpty) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = KeyboardType::slatePad;
    s.keypadMode = true;
    for (auto& k : s.grid)
        k.lower() = "\xF9z\xF9";
    const std::string file = encodeSetupFile(s);
    int empty = 0;
    for (int n = 1; n <= kKeyCount; ++n) {
        const std::string r = record(file, static_cast<std::size_t>(n - 1));
        // A key written empty has a key code of one zero byte and a definition of length 0. The 16
        // keys of the pad keep their text, and 84 - 16 = 68.
        if (r.substr(5, 2) == std::string("\x01\x00", 2) && r[10] == 0) ++empty;
    }
    EXPECT_EQ(empty, 68);
}

}  // namespace
}  // namespace talvo
