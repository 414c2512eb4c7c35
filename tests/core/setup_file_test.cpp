#include "core/setup_file.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo {
namespace {

using test::ScriptedUi;
using test::TestContext;

std::string record(const std::string& file, std::size_t k, std::size_t size = kRecordSize) {
    return file.substr(k * size, size);
}

// A 46-byte key record of the two old generations.
std::string oldRecord(std::string_view name, std::uint8_t position, std::string_view code,
                      std::string_view label = {}) {
    std::string r(kOldRecordSize, '\0');
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    r[20] = static_cast<char>(position);
    r[21] = static_cast<char>(code.size());
    r.replace(22, code.size(), code);
    r[29] = static_cast<char>(label.size());
    r.replace(30, label.size(), label);
    return r;
}

TEST(SetupFile, KeyRecordLayout) {
    KeyboardSetup s;
    s.newSetup();
    KeyEntry& k = s.keyAt(1, 1);
    k.keyCode = std::string("\x76\x00", 2);
    k.lower() =
        "\xF9"
        "Esc\xF9";
    k.repeatLevels = 1;
    const std::string r = record(encodeSetupFile(s), 0);
    std::string want(kRecordSize, '\0');
    want[4] = 0x03;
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
    EXPECT_EQ(byte(92), 0x0A);
    EXPECT_EQ(byte(93), 5);
    EXPECT_EQ(byte(94), 100);
    EXPECT_EQ(byte(95), 0);
    EXPECT_EQ(byte(96), 0);
    for (std::size_t k : {97, 98, 99})
        EXPECT_EQ(byte(k), 0x80);

    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, 3, file);
    EXPECT_EQ(back.loadedFormat, LoadedFormat::current);
    EXPECT_EQ(back.options.keyboardType, 2);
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
        k.keyCode = std::string{static_cast<char>(n), static_cast<char>(n * 3 & 0xFE)};
        k.lower() = "\xF9" + std::to_string(n) + "\xF9";
        k.definition[1] = std::string(60, static_cast<char>('A' + n % 26));
        k.definition[2] = n % 2 ? "\xF9"
                                  "F1\xF9"
                                : "";
        k.repeatLevels = static_cast<std::uint8_t>(n % 8);
        k.shape = n == 30 ? 0x08 : (n == 31 ? 0x10 : 0);
        k.positionCode = static_cast<std::uint8_t>(200 - n);
    }
    s.options = {5, 0, "255", "0", 8};
    s.msr = {255, 0x0F, "1", "\xF9h\xF9", "\xF9s\xF9", "\xF9i\xF9", "\xF9t\xF9"};
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, 3, encodeSetupFile(s));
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
    EXPECT_EQ(back.options.keyboardType, 5);
    EXPECT_EQ(back.options.keyClick, 0);
    EXPECT_EQ(back.options.macroPlayDelay, "255");
    EXPECT_EQ(back.options.keyDelayTime, "0");
    EXPECT_EQ(back.options.language, 8);
    EXPECT_EQ(back.msr.tracks, 255);
    EXPECT_EQ(back.msr.options, 0x0F);
    EXPECT_EQ(back.msr.dataPlayDelay, "1");
    EXPECT_EQ(back.msr.headerKey, s.msr.headerKey);
    EXPECT_EQ(back.msr.separatorKey, s.msr.separatorKey);
    EXPECT_EQ(back.msr.interTrackKey, s.msr.interTrackKey);
    EXPECT_EQ(back.msr.trailerKey, s.msr.trailerKey);
}

TEST(SetupFile, NumbersKeepTheirLowByte) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyDelayTime = "300";
    s.options.macroPlayDelay = "abc";
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, 3, encodeSetupFile(s));
    EXPECT_EQ(back.options.keyDelayTime, "44");
    EXPECT_EQ(back.options.macroPlayDelay, "0");
}

TEST(SetupFile, CurrentReaderRepairsDamagedRecords) {
    KeyboardSetup s;
    s.newSetup();
    s.msr.interTrackKey = "\xF9x\xF9";
    std::string file = encodeSetupFile(s);
    file[97 * kRecordSize + 1] = 0x00;    // no extended-options marker
    file[92 * kRecordSize + 1] = 0x3E;    // click, no checksum bit, type 15
    file[5 * kRecordSize + 194] = 61;     // impossible shape
    file[6 * kRecordSize + 10] = '\xFF';  // length beyond the field
    KeyboardSetup back;
    back.resetGrid();
    decodeSetupFile(back, 3, file);
    EXPECT_EQ(back.msr.tracks, 2);
    EXPECT_TRUE(back.msr.interTrackKey.empty());
    EXPECT_EQ(back.options.keyClick, 1);
    EXPECT_EQ(back.msr.options & 1, 0);
    EXPECT_EQ(back.options.keyboardType, 2);
    EXPECT_EQ(back.key(6).shape, 0);
    EXPECT_EQ(back.key(7).lower().size(), 60u);

    s.keyAt(1, 1).shape = 0x10;
    s.keyAt(2, 2).shape = 0x08;
    back.resetGrid();
    decodeSetupFile(back, 3, encodeSetupFile(s));
    for (const auto& k : back.grid)
        EXPECT_EQ(k.shape, 0);
}

TEST(SetupFile, GenerationOneAndTwo) {
    std::string gen1;
    for (int k = 0; k < kKeyCount; ++k)
        gen1 += oldRecord("F1", 7, "\x05\x01");
    gen1.replace(1 * kOldRecordSize, kOldRecordSize, oldRecord("\x11\xCD\x10", 9, "\x0D\x00"));
    gen1.replace(2 * kOldRecordSize, kOldRecordSize, oldRecord("\x11\xCD\x10", 9, "", "Lbl"));
    gen1.replace(3 * kOldRecordSize, kOldRecordSize, oldRecord("", 1, ""));
    KeyboardSetup s;
    s.newSetup();
    s.resetGrid();
    decodeSetupFile(s, 1, gen1);
    EXPECT_EQ(s.loadedFormat, LoadedFormat::old);
    EXPECT_EQ(s.key(1).lower(),
              "\xF9"
              "F1\xF9");
    EXPECT_EQ(s.key(1).keyCode, "\x05\x01");
    EXPECT_EQ(s.key(1).repeatLevels, 1);
    EXPECT_EQ(s.key(1).positionCode, 7);
    EXPECT_EQ(s.key(2).lower(),
              "\xF9"
              "Tab\xF9");
    EXPECT_EQ(s.key(3).lower(),
              "\xF9"
              "Lbl\xF9");  // the label wins
    EXPECT_EQ(s.key(4).lower(), "\xF9\xF9");
    EXPECT_TRUE(s.key(1).definition[1].empty());
    EXPECT_EQ(s.options.keyboardType, 0);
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
    click[17] = 2;
    gen2.replace(131 * kOldRecordSize, kOldRecordSize, click);
    gen2.replace(132 * kOldRecordSize, kOldRecordSize, click);
    s.resetGrid();
    decodeSetupFile(s, 2, gen2);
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

TEST(LoadSetup, MissingFileBatchAndInteractive) {
    TestContext t;
    t.ctx.setup.setupFileName = "NOPE.KBD";
    t.ctx.setup.keyAt(1, 1).lower() = "x";
    EXPECT_EQ(loadSetup(t.ctx, false), cmdCancel);
    EXPECT_EQ(t.tp.output, "NOPE.KBD not found !! \n");
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());

    TestContext i(false);
    ScriptedUi ui;
    i.ctx.ui = &ui;
    i.ctx.setup.setupFileName = "sub/NOPE.KBD";
    EXPECT_EQ(loadSetup(i.ctx, false), cmdOK);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "NOPE.KBD not found !!\r\rCreating New setup !");
    EXPECT_EQ(ui.boxes[0].kind, MessageKind::error);
    EXPECT_EQ(i.ctx.setup.setupFileName, "sub/NOPE.KBD");
}

TEST(LoadSetup, WrongSizeAndDirectoryAndCaseInsensitiveName) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    t.tp.dir.write("Bad.kbd", std::string(3865, 'x'));
    t.ctx.setup.options.keyClick = 0;
    t.ctx.setup.setupFileName = "BAD.KBD";
    EXPECT_EQ(loadSetup(t.ctx, false), cmdCancel);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error reading file BAD.KBD");
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::none);
    EXPECT_EQ(t.ctx.setup.options.keyClick, 0);  // options untouched

    std::filesystem::create_directory(t.tp.dir.file("DIR.KBD"));
    t.ctx.setup.setupFileName = "dir.kbd";
    EXPECT_EQ(loadSetup(t.ctx, false), cmdOK);  // not found: a new setup
    EXPECT_EQ(ui.boxes.back().text, "dir.kbd not found !!\r\rCreating New setup !");
}

TEST(LoadSetup, OpenDialogAndKeypadRule) {
    TestContext t(false);
    ScriptedUi ui;
    t.ctx.ui = &ui;
    KeyboardSetup pad;
    pad.newSetup();
    pad.options.keyboardType = kSlatePad;
    for (auto& k : pad.grid)
        k.lower() = "\xF9q\xF9";
    t.tp.dir.write("PAD.KBD", encodeSetupFile(pad));
    ui.fileAnswers.push_back(t.tp.dir.file("PAD.KBD"));
    EXPECT_EQ(loadSetup(t.ctx, true), cmdOK);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Load keys setup file");
    EXPECT_EQ(ui.dialogs[0].wildcard, "*.KBD");
    EXPECT_EQ(ui.dialogs[0].historyId, 100);
    EXPECT_EQ(ui.dialogs[0].helpContext, 1101);
    EXPECT_TRUE(t.ctx.setup.keypadMode);
    EXPECT_EQ(t.ctx.setup.keyAt(3, 6).lower(), "\xF9q\xF9");
    EXPECT_TRUE(t.ctx.setup.keyAt(1, 1).lower().empty());

    // Cancel changes nothing.
    t.ctx.setup.loadedFormat = LoadedFormat::old;
    EXPECT_EQ(loadSetup(t.ctx, true), cmdCancel);
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::old);
    EXPECT_EQ(t.ctx.setup.keyAt(3, 6).lower(), "\xF9q\xF9");
}

struct SaveFixture : ::testing::Test {
    TestContext t{false};
    ScriptedUi ui;
    void SetUp() override { t.ctx.ui = &ui; }
};

TEST_F(SaveFixture, SaveWritesAndTellsSo) {
    t.ctx.setup.setupFileName = "OUT.KBD";
    EXPECT_TRUE(saveSetup(t.ctx, false));
    EXPECT_EQ(t.tp.dir.read("OUT.KBD"), encodeSetupFile(t.ctx.setup));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r    Keys layout saved. ");
    EXPECT_EQ(t.tp.speaker.tones(), (std::vector<RecordingSpeaker::Tone>{{2000, 80}}));
}

TEST_F(SaveFixture, OldFormatIsAskedOnceAndGetsTheExtension) {
    t.ctx.setup.loadedFormat = LoadedFormat::old;
    t.ctx.setup.setupFileName = "LEGACY";
    ui.answers = {cmdCancel};
    EXPECT_FALSE(saveSetup(t.ctx, false));
    EXPECT_EQ(ui.boxes[0].text,
              "Layout was loaded in old format.\r\rSave layout in new format ? \r");
    EXPECT_EQ(ui.boxes[1].text, "\r      Keys layout not saved !!");
    EXPECT_FALSE(t.tp.dir.exists("LEGACY"));
    ui.boxes.clear();
    EXPECT_TRUE(saveSetup(t.ctx, false));
    EXPECT_TRUE(t.tp.dir.exists("LEGACY.KBD"));
    EXPECT_EQ(t.ctx.setup.loadedFormat, LoadedFormat::current);
    ui.boxes.clear();
    EXPECT_TRUE(saveSetup(t.ctx, false));
    ASSERT_EQ(ui.boxes.size(), 1u);  // no question any more
}

TEST_F(SaveFixture, SaveAsOverExistingFileAndIntoTheCurrentDirectory) {
    t.tp.dir.write("THERE.KBD", "old");
    t.ctx.setup.setupFileName = t.tp.dir.file("THERE.KBD");
    ui.fileAnswers = {t.tp.dir.file("THERE.KBD"), t.tp.dir.file("THERE.KBD")};
    ui.answers = {cmdCancel, cmdOK, cmdOK, cmdOK};
    EXPECT_TRUE(saveSetup(t.ctx, true));
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].wildcard, "THERE.KBD");  // bare name in the current directory
    EXPECT_EQ(ui.dialogs[0].title, "Save file as");
    EXPECT_FALSE(ui.dialogs[0].openButton);
    EXPECT_EQ(ui.dialogs[0].historyId, 101);
    ASSERT_EQ(ui.boxes.size(), 4u);
    EXPECT_EQ(ui.boxes[0].text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(ui.boxes[1].text, "\r      Keys layout not saved !!");
    EXPECT_EQ(ui.boxes[2].text, "\rFile exists !  Overwrite file ?");
    EXPECT_EQ(ui.boxes[3].text, "\r    Keys layout saved. ");
    EXPECT_EQ(t.tp.dir.read("THERE.KBD").size(), kGeneration3Size);

    ui.boxes.clear();
    EXPECT_FALSE(saveSetup(t.ctx, true));  // the dialog cancelled
    EXPECT_EQ(ui.boxes.back().text, "\r      Keys layout not saved !!");
}

TEST_F(SaveFixture, WriteFailureKeepsTheOldFileAndOffersARetry) {
    t.tp.dir.write("KEEP.KBD", "previous content");
    t.ctx.setup.setupFileName = "KEEP.KBD";
    // Writing more than a few bytes fails with EFBIG, even for root.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    ui.answers = {cmdOK, cmdCancel};
    const bool saved = saveSetup(t.ctx, false);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Error writing file KEEP.KBD");
    EXPECT_EQ(ui.boxes[0].buttons, kButtonOK | kButtonCancel);
    EXPECT_EQ(t.tp.dir.read("KEEP.KBD"), "previous content");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.tp.dir.path()))
        ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind

    t.ctx.setup.setupFileName = "";
    ui.answers = {cmdCancel};
    EXPECT_FALSE(saveSetup(t.ctx, false));
    EXPECT_EQ(ui.boxes.back().text, "Error writing file ");
}

TEST_F(SaveFixture, KeypadKeysOutsideThePadAreWrittenEmpty) {
    t.ctx.setup.options.keyboardType = kSlatePad;
    t.ctx.setup.keypadMode = true;
    for (auto& k : t.ctx.setup.grid)
        k.lower() = "\xF9z\xF9";
    const std::string file = encodeSetupFile(t.ctx.setup);
    int empty = 0;
    for (int n = 1; n <= kKeyCount; ++n) {
        const std::string r = record(file, static_cast<std::size_t>(n - 1));
        if (r.substr(5, 2) == std::string("\x01\x00", 2) && r[10] == 0) ++empty;
    }
    EXPECT_EQ(empty, 68);
}

}  // namespace
}  // namespace talvo
