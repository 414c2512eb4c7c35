// kbdtool check as a user runs it: findings in compiler form or as JSON, the exit codes, the
// example profiles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

// Runs in the test's folder, so findings name a setup there by its bare file name.
ProgramResult runKbdtool(const TempDir& dir, const std::vector<std::string>& args) {
    return runProgram(KBDTOOL_EXE, args, dir.path());
}

// An absolute path, because the runs have the temporary folder as their working directory.
const std::string kSample = std::string(TALVO_SOURCE_DIR) + "/examples/SAMPLE.KBD";

TEST(KbdtoolCheck, FindingsInCompilerFormAndExitCodes) {
    TempDir dir;
    ProgramResult r = runKbdtool(dir, {"check", kSample});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Looks for the word alone: warnings in the sample would be accepted here, errors would not.
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;

    // One fault each: one finding, exit 1.
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(KeyboardSetup&);
        KeyboardType type;
        // The complete finding without its line end. It starts with the file name and so has to
        // match the name field of the same row.
        std::string line;
    } cases[] = {
        {"MACRO.KBD", [](KeyboardSetup& s) { s.keyAt(2, 5).lower() = keyToken("F1") + "1\xF9"; },
         KeyboardType::noMacros,
         "MACRO.KBD:2,5 Lower: error: a macro of 2 keys on a keyboard of type 0 (No Macros), "
         "which takes one: a run refuses the layout (\" Layout contains MACROS !!\"), or sends "
         "only [F1] [macros]"},
        {"PAD.KBD", [](KeyboardSetup& s) { s.keyAt(1, 1).lower() = keyToken("a"); },
         KeyboardType::slatePad,
         "PAD.KBD:1,1: error: key 1,1 is beside the 4 x 4 pad of a keyboard of type 4 (Slate 4X4 "
         "Pad): it is sent empty, and saved empty [outside-keypad]"},
        {"NOTRAILER.KBD",
         [](KeyboardSetup& s) {
             // It takes both together to cause the finding: tracks that are read, and no key to
             // mark the end of their data.
             s.msr.tracks = 2;
             s.msr.trailerKey.clear();
         },
         KeyboardType::preh,
         "NOTRAILER.KBD: stripeReader.trailerKey: error: tracks are read, but no trailer key ends "
         "a card's data: the program cannot tell where a card ends [stripe-no-trailer]"},
        {"NAME.KBD", [](KeyboardSetup& s) { s.keyAt(3, 3).lower() = keyToken("Nope"); },
         KeyboardType::preh,
         "NAME.KBD:3,3 Lower: error: \"Nope\" names no key of language 0: the keyboard gets no "
         "keystroke for it [unknown-key]"},
    };
    // The whole output is compared, so a second finding caused by the same edit would fail the
    // case as well. The files stay in the folder, and NAME.KBD is used again further down.
    for (const auto& c : cases) {
        writeSetup(dir, c.name, c.type, c.edit);
        r = runKbdtool(dir, {"check", c.name});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, c.line + "\n") << c.name;
    }
    // A definition longer than its field, as another tool may write it: its length byte says
    // 75 where the field holds 60 (28 keys a and an F1).
    writeSetup(dir, "LONG.KBD", KeyboardType::preh);
    // Starts from a valid file and patches its bytes, so that the one definition is the only thing
    // wrong with it.
    std::string bytes = dir.read("LONG.KBD");
    std::string text(1, '\xF9');
    // Fills the field exactly: 1 leading byte, 28 times 2 bytes for the keys a, and 3 for F1 make
    // 60. A change to the count has to keep that sum.
    for (int i = 0; i < 28; ++i)
        text += "a\xF9";
    text += "F1\xF9";
    // The offset comes to 2992, and the text starts right behind it at 2993. The replacement is as
    // long as what it replaces, so the bytes that follow stay in place and the file keeps its
    // size.
    bytes[213 * 14 + 10] = 75;  // key 2,3, Lower
    bytes.replace(213 * 14 + 11, text.size(), text);
    dir.write("LONG.KBD", bytes);
    r = runKbdtool(dir, {"check", "LONG.KBD", "--json"});
    EXPECT_EQ(r.exitCode, 1);
    // Comparing parsed documents leaves the order of the fields and the spacing free, while a
    // missing or extra field still fails.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"([{"file": "LONG.KBD",
        "row": 2, "column": 3, "level": "Lower", "stripeKey": null, "severity": "error",
        "rule": "too-long", "message": "its length byte says 75 bytes, more than the 60 a definition holds: only the first 60 are read"}])"));

    // Several at once, a document among them; a warning alone keeps exit 0.
    dir.write("doc.json", R"({"keys": [{"row": 9, "col": 1}]})");
    // One run over three files that fail in different ways: a finding in a setup, a faulty
    // document and a file that is not there. None of them stops the run, and the lines come in the
    // order of the arguments.
    r = runKbdtool(dir, {"check", "NAME.KBD", "doc.json", "missing.KBD"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines(),
              (std::vector<std::string>{
                  "NAME.KBD:3,3 Lower: error: \"Nope\" names no key of language 0: the keyboard "
                  "gets no keystroke for it [unknown-key]",
                  "doc.json: error: keys[0].row: 9 is not within 1 to 7 [document]",
                  "missing.KBD: error: not found or unreadable [unreadable]"}));
    // Two keys with the same Lower text. The finding is placed on the later key, 2,2, and names
    // the earlier one, 2,1.
    writeSetup(dir, "TWICE.KBD", KeyboardType::preh, [](KeyboardSetup& s) {
        s.keyAt(2, 1).lower() = keyToken("a");
        s.keyAt(2, 2).lower() = keyToken("a");
    });
    r = runKbdtool(dir, {"check", "TWICE.KBD"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "TWICE.KBD:2,2 Lower: warning: a is also key 2,1's: the program cannot tell the two "
              "keys apart [same-lower]\n");

    // Usage errors: no setup, a profile that is none.
    EXPECT_EQ(runKbdtool(dir, {"check"}).exitCode, 2);
    // Holds two faults, an unknown field and a value of the wrong type. Both are reported before
    // the profile is turned down, and the setup is not checked at all.
    dir.write("profile.json", R"({"readsTrack1": "no", "colour": 1})");
    r = runKbdtool(dir, {"check", kSample, "--profile", "profile.json"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "kbdtool: profile.json: document: \"colour\" is not a field here (fields: "
              "description, keepsSentinels, maxFieldCharacters, readsTrack1, requiredKeys, "
              "trailerKey)\n"
              "kbdtool: profile.json: readsTrack1: \"no\" is not true or false\n"
              "kbdtool: profile.json: not a profile\n");
}

// The same setup passes one profile and fails the other, so the error comes from the profile and
// not from the sample.
TEST(KbdtoolCheck, TheExampleProfiles) {
    TempDir dir;
    const std::string profiles = std::string(TALVO_SOURCE_DIR) + "/examples/profiles/";
    ProgramResult r =
        runKbdtool(dir, {"check", kSample, "--profile", profiles + "card-on-track-2.json"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = runKbdtool(dir, {"check", kSample, "--profile", profiles + "loyalty-track-1.json"});
    EXPECT_EQ(r.exitCode, 1);
    // The file is named as it was given on the command line, here with its full path.
    EXPECT_NE(r.out.find(kSample + ": error: the program reads track 1, which the setup does not "
                                   "read [profile-track1]\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace talvo::test
