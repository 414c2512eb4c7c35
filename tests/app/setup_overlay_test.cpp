// Store variants: a base and overlays build what the hand-merged document builds, a fault names
// its document and place, an overlay of what differs gives the setup back, and bases follow
// "extends" to any depth, a cycle named.
#include "setup_overlay.h"

#include <gtest/gtest.h>

#include <map>

#include "core/setup_file.h"
#include "document_chain.h"
#include "random_setups.h"
#include "setup_json.h"

namespace talvo {
namespace {

using nlohmann::json;

// Builds one file from the documents, the base first. A caller that passes a list gets the faults
// in it; without one, a fault fails the test. In both cases a fault makes the result an empty
// string.
std::string built(const std::vector<std::string>& texts, std::vector<DocumentFault>* faults = {}) {
    std::vector<ParsedDocument> parsed;
    for (const std::string& t : texts)
        parsed.push_back(parseSetupDocument(t));
    // The pointers are taken in a second loop, once parsed has its final size: a push_back that
    // moved the vector's elements would leave earlier pointers dangling.
    std::vector<const ParsedDocument*> documents;
    for (const ParsedDocument& p : parsed)
        documents.push_back(&p);
    const SetupFromDocuments out = buildFromDocuments(documents);
    if (faults) *faults = out.faults;
    EXPECT_TRUE(faults || out.faults.empty()) << out.faults[0].error;
    return out.faults.empty() ? encodeSetupFile(out.setup) : std::string();
}

TEST(SetupOverlay, OverlaysBuildWhatTheHandMergedDocumentBuilds) {
    const std::string base = R"({"keyboard": {"type": 5, "keyDelayTime": 50},
        "stripeReader": {"tracks": 3, "trailerKey": "[Tab]"},
        "keys": [{"row": 1, "col": 1, "lower": "[F1]", "func1": "[F2]", "repeatLevels": 3},
                 {"row": 1, "col": 2, "lower": "[F3]", "keyCode": "76 00", "shape": 8},
                 {"row": 1, "col": 3, "lower": "[F4]"}]})";
    // In the first case "column" in the overlay finds the key the base gives with "col", and the
    // levels it does not name stay. In the second, null and "" both empty a level, which leaves
    // key 1,1 its repeatLevels of 3, while clear also drops the key code and shape of key 1,2
    // before func2 is set. In the third, key 1,3 takes lower from one overlay and func1 from the
    // next.
    const struct {
        const char* what;
        std::vector<std::string> overlays;
        std::string merged;
    } cases[] = {
        {"fields replace, keys field by field",
         {R"({"keyboard": {"keyClick": 0}, "stripeReader": {"trailerKey": "[Enter]"},
              "keys": [{"row": 1, "column": 1, "func2": "x"}, {"row": 7, "col": 12, "lower": "9"}]})"},
         R"({"keyboard": {"type": 5, "keyDelayTime": 50, "keyClick": 0},
             "stripeReader": {"tracks": 3, "trailerKey": "[Enter]"},
             "keys": [{"row": 1, "col": 1, "lower": "[F1]", "func1": "[F2]", "func2": "x",
                       "repeatLevels": 3},
                      {"row": 1, "col": 2, "lower": "[F3]", "keyCode": "76 00", "shape": 8},
                      {"row": 1, "col": 3, "lower": "[F4]"}, {"row": 7, "col": 12, "lower": "9"}]})"},
        {"null empties a level, clear starts the key afresh",
         {R"({"keys": [{"row": 1, "col": 1, "func1": null, "lower": ""},
                       {"row": 1, "col": 2, "clear": true, "func2": "[F9]"}]})"},
         R"({"keyboard": {"type": 5, "keyDelayTime": 50},
             "stripeReader": {"tracks": 3, "trailerKey": "[Tab]"},
             "keys": [{"row": 1, "col": 1, "repeatLevels": 3}, {"row": 1, "col": 2, "func2": "[F9]"},
                      {"row": 1, "col": 3, "lower": "[F4]"}]})"},
        {"later overlays over earlier ones",
         {R"({"keys": [{"row": 1, "col": 3, "lower": "a"}], "keyboard": {"type": 2}})",
          R"({"keys": [{"row": 1, "col": 3, "func1": "b"}], "keyboard": {"keyDelayTime": "9"}})"},
         R"({"keyboard": {"type": 2, "keyDelayTime": 9},
             "stripeReader": {"tracks": 3, "trailerKey": "[Tab]"},
             "keys": [{"row": 1, "col": 1, "lower": "[F1]", "func1": "[F2]", "repeatLevels": 3},
                      {"row": 1, "col": 2, "lower": "[F3]", "keyCode": "76 00", "shape": 8},
                      {"row": 1, "col": 3, "lower": "a", "func1": "b"}]})"},
    };
    for (const auto& c : cases) {
        // The order is the order of precedence: the base first, then each overlay over those
        // before it.
        std::vector<std::string> documents = {base};
        documents.insert(documents.end(), c.overlays.begin(), c.overlays.end());
        const std::string merged = built({c.merged});
        // built returns an empty string for a faulty document, and two empty strings would compare
        // equal below.
        ASSERT_FALSE(merged.empty()) << c.what;
        EXPECT_EQ(built(documents), merged) << c.what;
    }
}

TEST(SetupOverlay, FaultsNameTheirDocumentAndPlace) {
    const std::string base =
        R"({"keys": [{"row": 1, "col": 1, "lower": "a"}, {"row": 2, "col": 5, "lower": "b"}]})";
    std::vector<DocumentFault> faults;
    // The file is not needed here, just the list of faults.
    built({base,
           R"({"keyboard": {"type": 4, "keyDelayTime": "300"},
               "keys": [{"row": 3, "col": 5, "lower": "[Nope]"}, {"row": 3, "column": 5},
                        {"row": 9, "col": 1}]})"},
          &faults);
    // Reduced to pairs of document number and message, so that one comparison checks the faults,
    // their places and their order.
    std::vector<std::pair<std::size_t, std::string>> seen;
    for (const DocumentFault& f : faults)
        seen.emplace_back(f.document, f.error);
    // The first fault belongs to document 0, the base, although the overlay's keyboard type causes
    // it; the base's key 2,5 lies on the pad and is not named. Key 3,5 is faulted for coming twice
    // within one document, whereas a key given by both a base and an overlay is the normal case.
    const std::vector<std::pair<std::size_t, std::string>> want = {
        // The base's key 1,1 is beside the pad the overlay makes of the keyboard.
        {0,
         "keys[0]: key 1,1 is outside the 4 x 4 pad of keyboard type 4, which keeps no "
         "definitions, key code or repeat flags for it"},
        {1, "keyboard.keyDelayTime: \"300\" is not within 0 to 255"},
        {1, "keys[0].lower: \"[Nope]\" holds a name in [] that names no key"},
        {1, "keys[1]: key 3,5 is given twice (also keys[0])"},
        {1, "keys[2].row: 9 is not within 1 to 7"},
    };
    EXPECT_EQ(seen, want);
}

// The overlay of what differs between two setups, laid on the first's document, gives the
// second back, byte for byte.
TEST(SetupOverlay, AnOverlayOfWhatDiffersGivesTheSetupBack) {
    std::mt19937 rng(41);
    // The 150 even rounds have to come back exactly, so the bound of 200 at the end asks the same
    // of more than 50 of the 150 pairs of unrelated setups.
    int direct = 0;
    for (int i = 0; i < 300; ++i) {
        const KeyboardSetup base = readFile(randomSetupFile(rng));
        KeyboardSetup setup = readFile(randomSetupFile(rng));
        // A store differs from its chain's base in a few keys and options, in its language.
        if (i % 2 == 0) {
            setup = base;
            // For even i the remainder by 4 is 0 or 2, so the key is 2,5 or 4,7. Round 2, for
            // example, puts F3 on key 4,7 and sets tracks to 2.
            setup.keyAt(i % 4 + 2, i % 4 + 5).lower() = keyToken("F" + std::to_string(i % 9 + 1));
            setup.msr.tracks = static_cast<std::uint16_t>(i & 0x0F);
        }
        // Changes nothing in the even rounds, which start from a copy; in the odd ones it takes
        // the language out of the difference, so no overlay here changes it.
        setup.options.language = base.options.language;
        const json overlay = overlayJson(base, setup);
        // Passing no list of faults makes a fault in either document fail the test.
        const std::string back = built({setupToJson(base).dump(), overlay.dump()}, nullptr);
        if (back == encodeSetupFile(setup)) ++direct;
        if (i % 2 == 0) {
            EXPECT_TRUE(back == encodeSetupFile(setup)) << i << overlay.dump();
            // One key was edited, so the overlay may list one at most, or none where the key held
            // that definition already.
            EXPECT_LE(overlay.at("keys").size(), 1u) << i;
        }
    }
    // Where a keypad's rule or the type between them leaves a difference the fields cannot say,
    // show --base writes every key instead; most overlays need not.
    EXPECT_GT(direct, 200);
}

// Documents by name from a table, as files are read by their names.
DocumentReader tableReader(const std::map<std::string, std::string>& files) {
    // The second function keeps a reference to the table, so the map has to outlive the reader and
    // the library made from it.
    return {[](const std::string& name) { return name; },
            [&files](const std::string& name, std::string& error) -> std::optional<ParsedDocument> {
                const auto it = files.find(name);
                if (it == files.end()) {
                    // This text shows up in the chain's errors, alone for a document asked for by
                    // name and after "extends" for a missing base.
                    error = name + ": not found";
                    return std::nullopt;
                }
                return parseSetupDocument(it->second);
            }};
}

// The names in the order in which the chain lays its documents.
std::vector<std::string> names(const DocumentChain& chain) {
    std::vector<std::string> out;
    for (const ChainDocument* d : chain.documents())
        out.push_back(d->name);
    return out;
}

TEST(DocumentChain, BasesComeFirstFromTheFolderOfTheDocumentNamingThem) {
    const std::map<std::string, std::string> files = {
        {"base.json", R"({"keyboard": {"type": 5}})"},
        {"region/north.json", R"({"extends": "../base.json"})"},
        {"region/stores/s12.json", R"({"extends": "../north.json"})"},
        {"region/stores/s13.json", R"({"extends": "../../base.json"})"},
        {"a.json", R"({"extends": "b.json"})"},
        {"b.json", R"({"extends": "c.json"})"},
        {"c.json", R"({"extends": "a.json"})"},
        {"self.json", R"({"extends": "self.json"})"},
        {"lost.json", R"({"extends": "gone.json"})"},
    };
    DocumentLibrary library(tableReader(files));
    DocumentChain chain(library);
    // From region/stores, "../north.json" is region/north.json, and from region, "../base.json" is
    // base.json. Each path starts at the folder of the document that holds it, not at that of the
    // one first asked for.
    ASSERT_TRUE(chain.add("region/stores/s12.json"));
    EXPECT_EQ(names(chain), (std::vector<std::string>{"base.json", "region/north.json",
                                                      "region/stores/s12.json"}));
    // A base the chain holds already is not laid again.
    ASSERT_TRUE(chain.add("region/stores/s13.json"));
    EXPECT_EQ(names(chain).back(), "region/stores/s13.json");
    // Three documents from the first add and one from the second: s13 also extends base.json,
    // which is there already.
    EXPECT_EQ(names(chain).size(), 4u);

    // The cycle is told from the document asked for, through each base, back to the name that
    // closes it; a document that extends itself is the shortest such cycle.
    const std::pair<const char*, const char*> failing[] = {
        {"a.json",
         "a.json: a cycle of bases: a.json extends b.json, which extends c.json, which "
         "extends a.json"},
        {"self.json", "self.json: a cycle of bases: self.json extends self.json"},
        {"lost.json", "lost.json: extends gone.json: not found"},
        {"none.json", "none.json: not found"},
    };
    for (const auto& [name, error] : failing) {
        // A new chain for each name, so that the list compared holds the errors of that name
        // alone, while the library is shared.
        DocumentChain c(library);
        EXPECT_FALSE(c.add(name)) << name;
        EXPECT_EQ(c.errors(), std::vector<std::string>{error}) << name;
    }

    // To any depth: a thousand bases, each extending the next.
    std::map<std::string, std::string> deep;
    // Document d0 extends d1, and so on to d999, which extends d1000; that last one, added below,
    // names no base and ends the chain.
    for (int i = 0; i < 1000; ++i)
        deep["d" + std::to_string(i)] = R"({"extends": "d)" + std::to_string(i + 1) + R"("})";
    deep["d1000"] = R"({"keys": [{"row": 1, "col": 1, "lower": "a"}]})";
    DocumentLibrary deepLibrary(tableReader(deep));
    DocumentChain longChain(deepLibrary);
    ASSERT_TRUE(longChain.add("d0"));
    // The 1000 documents that extend another and the one at the end.
    EXPECT_EQ(longChain.documents().size(), 1001u);
    EXPECT_TRUE(longChain.build().faults.empty());
}

}  // namespace
}  // namespace talvo
