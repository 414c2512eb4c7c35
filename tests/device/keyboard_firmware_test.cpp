// What the simulated keyboard types after a programming run through the link: every key at
// every level types its definition, as the setup says it (not as the image builders wrote it),
// for hand-made and random setups of every keyboard type.
#include "device/keyboard_firmware.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "device/keyboard_typing.h"
#include "device/sim_commands.h"
#include "keys/definition_text.h"
#include "keys/key_name_table.h"
#include "sim_run.h"
#include "support/random_setups.h"
#include "support/setup_building.h"

namespace talvo {
namespace {

using test::def;
using test::SimRun;

// The first two types have a firmware model each; the other three share the full one.
constexpr KeyboardType kTypes[] = {KeyboardType::noMacros, KeyboardType::reducedMacros,
                                   KeyboardType::preh, KeyboardType::slatePad,
                                   KeyboardType::cherry};

// An empty field counts as 0 and larger numbers keep their low byte, so 300 gives 44. Other text
// that does not begin with a number makes std::stoi throw, which fails the test.
int number(const NumberText& text) {
    return text.str().empty() ? 0 : std::stoi(text.str()) & 0xFF;
}

// What a definition types, read from the setup: each token's code, a Delay with the key delay
// time, only what the keyboard type has levels and keys for.
std::vector<KeyCode> expectedKeys(const KeyboardSetup& s, int row, int column, KeyLevel level) {
    // The order of the checks matters: keys outside the keypad type nothing whatever the type,
    // then the type without macros takes its own way out, and only the rest reach the token loop.
    const KeyboardType type = s.options.keyboardType;
    if (s.keypadMode && isOutsideKeypad(row, column)) return {};
    const std::string& text = s.keyAt(row, column).level(level).str();
    std::vector<KeyCode> keys;
    if (type == KeyboardType::noMacros) {
        // Without macros a key holds one code: the first token of the lower level. "[F1]12" would
        // give F1 alone, and the Func levels give nothing.
        const KeyCode code = nameToKeyCode(definitionToken(1, text), s.options.language);
        if (level == KeyLevel::lower && !code.isNone()) keys.push_back(code);
        return keys;
    }
    // The reduced type has no func2 level, and a lower level that consists of just the Func2 key
    // types nothing itself.
    if (type == KeyboardType::reducedMacros &&
        (level == KeyLevel::func2 || (level == KeyLevel::lower && text == keyToken("Func2"))))
        return {};
    for (const std::string& token : definitionTokens(text)) {
        KeyCode code = nameToKeyCode(token, s.options.language);
        // The code of a Delay carries its length in the key byte, so the setup's delay time
        // replaces what the name table gave; the flags stay and still mark it as a Delay.
        if (code.isDelay()) code.key = static_cast<std::uint8_t>(number(s.options.keyDelayTime));
        keys.push_back(code);
    }
    return keys;
}

// Gives the codes of a card reader sequence by placing it on key 1,1 of a copied setup and asking
// expectedKeys. With firstOnly just the first token counts, as for the keyboard type without
// macros.
std::vector<KeyCode> expectedSequence(const KeyboardSetup& s, const DefinitionText& text,
                                      bool firstOnly) {
    KeyboardSetup copy = s;
    // A full type with keypad mode off keeps expectedKeys from cutting the sequence down: key 1,1
    // is not ruled out as outside the keypad, and neither the single-key rule nor the Func2 rule
    // applies.
    copy.options.keyboardType = KeyboardType::preh;
    copy.keypadMode = false;
    // definitionToken gives the bare name, so keyToken has to turn it back into definition text
    // before it can be stored on the key.
    copy.keyAt(1, 1).lower() = firstOnly ? keyToken(definitionToken(1, text.str())) : text.str();
    if (firstOnly && definitionToken(1, text.str()).empty()) return {};
    copy.keyAt(1, 1).level(KeyLevel::func1).clear();
    copy.keyAt(1, 1).level(KeyLevel::func2).clear();
    std::vector<KeyCode> keys = expectedKeys(copy, 1, 1, KeyLevel::lower);
    if (firstOnly) {
        // A lone Delay in these sequences has the fixed length 0Ah here, not the setup's key delay
        // time that expectedKeys has just filled in.
        for (KeyCode& k : keys)
            if (k.isDelay()) k.key = 0x0A;
    }
    return keys;
}

// Compares as text so that a failed check prints readable codes, key byte first: key 3Bh with
// flags 0 becomes "3B00 ".
std::string describe(const std::vector<KeyCode>& keys) {
    std::string text;
    char buf[8];
    for (const KeyCode& k : keys) {
        std::snprintf(buf, sizeof buf, "%02X%02X ", k.key, k.flags);
        text += buf;
    }
    return text;
}

// Runs the programming and returns what the simulated keyboard then holds. The reference points
// into the simulator that belongs to r, so r must outlive it.
const KeyboardMemory& programmed(SimRun& r) {
    EXPECT_EQ(r.run(), 0) << r.lines().back();
    // Looked up after the run, because the serial device is still null as long as no run has
    // opened the port. Link 5 is the keyboard interface, which has its own simulated keyboard.
    SimulatedKeyboard* k = r.ctx().options.linkPort == 5 ? &r.keyboard.keyboard() : r.serialDevice;
    return k->held();
}

// Checks the 84 keys at each level, empty ones included, so a definition that lands on the wrong
// key is caught twice. The ASSERT leaves only this function at the first difference; the calling
// test goes on.
void expectEveryKey(const KeyboardSetup& s, const KeyboardMemory& memory, const std::string& what) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            for (KeyLevel level : kKeyLevels) {
                const auto want = expectedKeys(s, row, column, level);
                const auto got = keystrokesOf(memory, row, column, level);
                ASSERT_EQ(describe(got), describe(want))
                    << what << " key " << row << "," << column << " level " << levelNumber(level);
            }
        }
    }
}

TEST(KeyboardFirmware, HandMadeKeysOfEveryType) {
    for (KeyboardType type : kTypes) {
        SimRun r;
        KeyboardSetup& s = r.setup();
        s = test::newSetupOfType(type);
        // The slate pad starts at row 2, column 5, because a key outside the keypad would be
        // expected to type nothing and so would prove nothing.
        const int row = type == KeyboardType::slatePad ? 2 : 1;
        const int column = type == KeyboardType::slatePad ? 5 : 1;
        s.keyAt(row, column).lower() = def("[F1]12[Enter]");
        s.keyAt(row, column).level(KeyLevel::func1) = def("a[Delay]");
        s.keyAt(row, column).level(KeyLevel::func2) = def("[Up]");
        // expectedKeys does not look at the repeat levels, so setting them must not change what
        // the key types.
        s.keyAt(row, column).repeatLevels = 7;
        s.keyAt(row, column + 1).lower() = def("[Delay]");
        s.keyAt(row + 1, column).lower() = def("Z");
        s.keyAt(row + 1, column).repeatLevels = 1;
        // Reduced to one key for the type without macros. The func1 and func2 definitions stay,
        // and there they must type nothing.
        if (type == KeyboardType::noMacros) s.keyAt(row, column).lower() = def("[F1]");
        const KeyboardMemory& memory = programmed(r);
        EXPECT_EQ(memory.model, type == KeyboardType::noMacros        ? FirmwareModel::noMacros
                                : type == KeyboardType::reducedMacros ? FirmwareModel::reducedMacros
                                                                      : FirmwareModel::full);
        expectEveryKey(s, memory, std::string(keyboardTypeTraits(type).name));
    }
}

TEST(KeyboardFirmware, WhatAKeyTypesByName) {
    SimRun r;
    r.setup() = test::newSetupOfType(KeyboardType::cherry);
    r.setup().keyAt(2, 1).lower() = def("[F1]101[Enter]");
    r.setup().keyAt(2, 1).level(KeyLevel::func2) = def("[AltF4][Spc][Delay]");
    r.setup().keyAt(2, 2).lower() = def("[[");
    const KeyboardMemory& memory = programmed(r);
    // Names are read back with the USA layout, the one the definitions above were made for.
    const auto press = [&](const char* line) {
        return runSimCommand(line, memory, KeyboardLanguage::usa).answer;
    };
    // Without a level the command means lower. Below, the command word is accepted in capitals,
    // and the level as a number, where 3 is func2.
    EXPECT_EQ(press("press 2 1"), "[F1]101[Enter]");
    EXPECT_EQ(press("press 2 1 func1"), "(nothing)");
    EXPECT_EQ(press("PRESS 2 1 3"), "[AltF4][Spc][Delay]");
    EXPECT_EQ(press("press 2 2 lower"), "[[");
    // The last valid key, which has no definition: that is an answer, not an error. The next two
    // lines go one past the bounds, row 8 and column 0.
    EXPECT_EQ(press("press 7 12"), "(nothing)");
    EXPECT_EQ(press("press 8 1"), "error: row must be 1 to 7");
    EXPECT_EQ(press("press 1 0"), "error: column must be 1 to 12");
    EXPECT_EQ(press("press 1 1 func3"), "error: level must be lower, func1 or func2");
    EXPECT_EQ(press("press 1"), "error: press takes ROW COL [LEVEL]");
    EXPECT_EQ(press("jump"),
              "error: unknown command jump; commands: press ROW COL "
              "[lower|func1|func2], type ROW COL [lower|func1|func2], swipe, pad");
    // A blank line is no command at all, so it gives neither an answer nor an error.
    EXPECT_EQ(press("   "), "");

    // The keys it types come at the macro play delay, a Delay pauses its time (10 ms units).
    const SimCommandResult typed = runSimCommand("type 2 1 func2", memory, KeyboardLanguage::usa);
    // Three tokens give two words, since the Delay sends no key; it still appears in the answer.
    ASSERT_EQ(typed.typed.size(), 2u);
    EXPECT_EQ(typed.typed[0].word, 0x6B00);  // Alt-F4
    // The high byte is the scan code, 39h for the space bar, and the low byte the character, 20h.
    EXPECT_EQ(typed.typed[1].word, 0x3920);
    EXPECT_EQ(typed.typed[1].atMs, 5u);
    EXPECT_EQ(typed.answer, "[AltF4][Spc][Delay]");
}

TEST(KeyboardFirmware, ThePcLayoutNamesAndTypesTheKeys) {
    SimRun r;
    r.setup() = test::newSetupOfType(KeyboardType::preh);
    r.setup().options.language =
        KeyboardLanguage::germany;  // GERMANY: z is the key that types y in the USA
    // value() throws if the text cannot be converted, so a bad definition fails the test here and
    // not as a wrong key later.
    r.setup().keyAt(1, 1).lower() = bracketToDefinition("z", KeyboardLanguage::germany).value();
    const KeyboardMemory& memory = programmed(r);
    // The memory holds key codes, not characters, so one programmed keyboard answers z or y
    // depending on the layout given for reading it.
    EXPECT_EQ(runSimCommand("press 1 1", memory, KeyboardLanguage::germany).answer, "z");
    EXPECT_EQ(runSimCommand("press 1 1", memory, KeyboardLanguage::usa).answer, "y");
    // at(0) throws if nothing was typed; the mask drops the scan code and leaves the character.
    EXPECT_EQ(runSimCommand("type 1 1", memory, KeyboardLanguage::usa).typed.at(0).word & 0xFF,
              'y');
}

TEST(KeyboardFirmware, RandomSetupsOfEveryTypeOverBothLinks) {
    // One generator with a fixed seed serves all rounds, so a failure can be repeated. A new type
    // or round, or one more draw, changes the setups of those after it.
    std::mt19937 rng(1234);
    for (KeyboardType type : kTypes) {
        for (int round = 0; round < 4; ++round) {
            SimRun r;
            // Rounds 0 to 2 use language 0; round 3 draws one of the numbers 0 to 8.
            const auto language = static_cast<std::uint16_t>(round == 3 ? rng() % 9 : 0);
            r.setup() = test::randomSetup(type, rng, languageOfNumber(language));
            // Round 1 goes over the keyboard interface where the type has one; the other rounds
            // use the serial link.
            const bool keyboardInterface = keyboardTypeTraits(type).keyboardInterface && round == 1;
            if (keyboardInterface) r.ctx().options.linkPort = 5;
            // Copied before the run, so that the expectations rest on the setup as it was given,
            // even if the run changes its own.
            const KeyboardSetup s = r.setup();
            const KeyboardMemory& memory = programmed(r);
            const std::string what =
                std::string(keyboardTypeTraits(type).name) + " round " + std::to_string(round);
            expectEveryKey(s, memory, what);

            // The card reader settings are read back from the same memory, and the checks widen
            // with the model: header and trailer for all types, the separator for those with
            // macros, and the rest for the full model only.
            const StripeReader reader = stripeReaderOf(memory);
            const bool noMacros = type == KeyboardType::noMacros;
            EXPECT_EQ(describe(reader.header),
                      describe(expectedSequence(s, s.msr.headerKey, noMacros)))
                << what;
            EXPECT_EQ(describe(reader.trailer),
                      describe(expectedSequence(s, s.msr.trailerKey, noMacros)))
                << what;
            if (!noMacros) {
                EXPECT_EQ(describe(reader.separator),
                          describe(expectedSequence(s, s.msr.separatorKey, false)))
                    << what;
            }
            if (memory.model == FirmwareModel::full) {
                EXPECT_EQ(describe(reader.interTrack),
                          describe(expectedSequence(s, s.msr.interTrackKey, false)))
                    << what;
                EXPECT_EQ(reader.tracks, s.msr.tracks);
                EXPECT_EQ(reader.options, s.msr.options);
            }
        }
    }
}

TEST(KeyboardFirmware, PadTable) {
    // The expected answer is the same for the three types, although they cover two firmware models
    // and the slate pad's keypad mode.
    for (KeyboardType type :
         {KeyboardType::reducedMacros, KeyboardType::cherry, KeyboardType::slatePad}) {
        SimRun r;
        r.setup() = test::newSetupOfType(type);
        const bool pad = type == KeyboardType::slatePad;
        r.setup().keyAt(2, 5).lower() = def("7");
        r.setup().keyAt(3, 6).lower() = def("[Pad 5]");
        r.setup().keyAt(4, 7).lower() = def("[Esc]");
        // Keys of the numeric pad are marked (pad) in the answer, which tells this Enter from the
        // plain one set below.
        r.setup().keyAt(5, 8).lower() = keyToken(kPadEnterName);
        r.setup().keyAt(5, 5).lower() = def("7");  // a later key overwrites an earlier one
        if (!pad) r.setup().keyAt(1, 1).lower() = def("[Enter]");  // the word does not count
        const KeyboardMemory& memory = programmed(r);
        EXPECT_EQ(runSimCommand("pad", memory, KeyboardLanguage::usa).answer,
                  "0=- 1=- 2=- 3=- 4=- 5=3,6(pad) 6=- 7=5,5 8=- 9=- Enter=5,8(pad) Esc=4,7")
            << typeNumber(type);
    }
    // The model without macros has no such table, which is a different answer from a table with
    // empty entries.
    SimRun none;
    none.setup() = test::newSetupOfType(KeyboardType::noMacros);
    EXPECT_EQ(runSimCommand("pad", programmed(none), KeyboardLanguage::usa).answer,
              "(no pad table)");
}

TEST(KeyboardFirmware, ACardSwipe) {
    SimRun r;
    r.setup() = test::newSetupOfType(KeyboardType::cherry);
    r.setup().msr.tracks = 0x03;   // ISO tracks 1 and 2
    r.setup().msr.options = 0x02;  // sentinels
    // The trailer is not set here, so the [Enter] that ends the answer comes from the new setup.
    r.setup().msr.headerKey = def("[F2]");
    r.setup().msr.separatorKey = def("/");
    r.setup().msr.interTrackKey = def("[Tab]");
    const KeyboardMemory& memory = programmed(r);
    // In order: the header, track 1 from % to ?, the inter-track key, track 2 from ; to ?, and the
    // trailer. The "/" separator stands between the fields of both tracks.
    EXPECT_EQ(runSimCommand("swipe", memory, KeyboardLanguage::usa).answer,
              "[F2]%B4111111111111111/SIMULATED/CARD/2512101?[Tab];4111111111111111/2512101?"
              "[Enter]");
    // Memory that no run has filled must give an error and not an empty swipe.
    KeyboardMemory blank;
    EXPECT_EQ(runSimCommand("swipe", blank, KeyboardLanguage::usa).answer,
              "error: the keyboard is not programmed");
}

}  // namespace
}  // namespace talvo
