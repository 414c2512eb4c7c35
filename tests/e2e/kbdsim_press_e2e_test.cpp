// kbdsim asked what each key types after talvo /B programmed it over a pseudo-terminal: every
// key at every level answers exactly the keys-file text kbdtool export gives for it, for the
// bundled sample and for random setups of every keyboard type.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "commanded_kbdsim.h"
#include "e2e_support.h"
#include "support/random_setups.h"

namespace talvo {
namespace {

using test::CommandedKbdsim;
using test::TempDir;

// "row,col,level" -> text, from kbdtool export.
std::map<std::string, std::string> exported(const TempDir& dir, const std::string& setup) {
    // The program runs with the test's folder as its working directory, so the setup can be given
    // by its bare file name.
    const auto r = test::runProgram({KBDTOOL_EXE, "export", setup}, {}, dir.path());
    EXPECT_EQ(r.code, 0) << r.out;
    std::map<std::string, std::string> lines;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // A carriage return left at the end of the line would become part of the text and spoil
        // the comparison with kbdsim's answer.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Finds the third comma: the first search starts at 0, the next two one past the comma
        // just found. For "2,5,1,a,b" that gives 1, 3 and 5, so the key is "2,5,1" and the text
        // "a,b", with its own comma kept. The line must hold at least three commas.
        std::size_t comma = 0;
        for (int i = 0; i < 3; ++i)
            comma = line.find(',', comma + (i ? 1 : 0));
        lines[line.substr(0, comma)] = line.substr(comma + 1);
    }
    return lines;
}

// The ASSERT lines return from this helper alone, so a failed round does not keep its caller from
// going on to the next.
void programAndPressEveryKey(const TempDir& dir, const std::string& setup, int language) {
    CommandedKbdsim sim(dir, {"--language", std::to_string(language)});
    ASSERT_EQ(sim.path.rfind("/dev/", 0), 0u) << sim.path;
    const auto run =
        test::runProgram({TALVO_EXE, setup, "/B", "/Q"}, {{"TALVO_COM1", sim.path}}, dir.path());
    ASSERT_EQ(run.code, 0) << run.out;
    const auto want = exported(dir, setup);
    int defined = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            for (int level = 1; level <= 3; ++level) {
                const std::string key = std::to_string(row) + "," + std::to_string(column) + "," +
                                        std::to_string(level);
                const auto it = want.find(key);
                // Adds 1 for a key that export lists and 0 for one it leaves out. A key left out
                // must answer "(nothing)".
                defined += it != want.end();
                EXPECT_EQ(sim.ask("press " + std::to_string(row) + " " + std::to_string(column) +
                                  " " + std::to_string(level)),
                          it == want.end() ? "(nothing)" : it->second)
                    << setup << " key " << key;
            }
        }
    }
    // Without this, an empty export and a keyboard that got nothing would agree on "(nothing)"
    // everywhere and the test would pass.
    EXPECT_GT(defined, 0);
    // The end of input is what ends the commands, so it has to come before the wait.
    sim.process.closeInput();
    EXPECT_EQ(sim.process.wait(10000), 0);  // the end frame came and the commands ended
}

TEST(KbdsimPress, TheSampleKeyByKey) {
    TempDir dir;
    std::filesystem::copy_file(std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD",
                               dir.file("SAMPLE.KBD"));
    programAndPressEveryKey(dir, "SAMPLE.KBD", 0);
}

void randomRounds(KeyboardType type, unsigned seed) {
    // A fixed seed gives the same raw numbers on each run, so a failing setup can be produced
    // again.
    std::mt19937 rng(seed);
    for (int round = 0; round < 2; ++round) {
        TempDir dir;
        // Round 0 uses language 0. Round 1 draws one from 1 to 8, and that draw comes out of the
        // generator before the setup does, so moving it would change the setup.
        const auto language = static_cast<std::uint16_t>(round == 0 ? 0 : 1 + rng() % 8);
        dir.write("RANDOM.KBD",
                  encodeSetupFile(test::randomSetup(type, rng, languageOfNumber(language), 6)));
        programAndPressEveryKey(dir, "RANDOM.KBD", language);
    }
}

TEST(KbdsimPress, RandomNoMacroSetups) {
    randomRounds(KeyboardType::noMacros, 10);
}
TEST(KbdsimPress, RandomReducedMacroSetups) {
    randomRounds(KeyboardType::reducedMacros, 11);
}
TEST(KbdsimPress, RandomPrehSetups) {
    randomRounds(KeyboardType::preh, 12);
}
TEST(KbdsimPress, RandomKeypadSetups) {
    randomRounds(KeyboardType::slatePad, 14);
}
TEST(KbdsimPress, RandomCherrySetups) {
    randomRounds(KeyboardType::cherry, 15);
}

}  // namespace
}  // namespace talvo
