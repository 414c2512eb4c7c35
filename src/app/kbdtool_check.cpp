// kbdtool check: what would go wrong when setups are programmed or used, in compiler form
// (FILE:ROW,COL LEVEL: error|warning: text [rule]) or as JSON. Exit code 0 without an error
// (warnings allowed), 1 with any, 2 for a usage error.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check_profile.h"
#include "core/setup_file.h"
#include "document_chain.h"
#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "link/setup_check.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

struct CheckOptions {
    std::vector<std::string> setups;
    // Empty when no profile was asked for; runCheck then passes a null profile on.
    std::string profile;
    bool json = false;
};

// A finding and the file it is in.
struct FileFinding {
    // The name given on the command line, even when the fault lies in a base of that document.
    std::string file;
    CheckFinding finding;
};

// Rules of the reading itself, beside those of the setup.
constexpr std::string_view kUnreadable = "unreadable";
constexpr std::string_view kDocument = "document";

// Sets just the rule and the text. Place and severity keep the defaults of CheckFinding, so those
// decide whether such a fault counts as an error in the exit code. The text is converted because
// findings hold code page 437 and are turned back into UTF-8 when written.
FileFinding readingFault(const std::string& file, std::string_view rule, std::string text) {
    CheckFinding f;
    f.rule = rule;
    f.text = cp437::fromUtf8(text);
    return {file, std::move(f)};
}

// The findings of one setup file or document (with the bases it extends).
void checkOne(FileSystem& fs, const std::string& name, const CheckProfile* profile,
              std::vector<FileFinding>& out) {
    const auto add = [&](const std::vector<CheckFinding>& findings) {
        for (const CheckFinding& f : findings)
            out.push_back({name, f});
    };
    if (isDocumentFile(fs, name)) {
        // A new library and chain for each name keep the checks independent. The cost is that a
        // base shared by two documents is read twice.
        DocumentLibrary library(documentReader(fs));
        DocumentChain chain(library);
        if (!chain.add(name)) {
            for (const std::string& e : chain.errors())
                out.push_back(readingFault(name, kDocument, e));
            return;
        }
        const SetupFromDocuments built = chain.build();
        for (const DocumentFault& f : built.faults) {
            // A fault of the document itself is named by its place alone, one of a base by it.
            std::string text = faultText(chain, f);
            // With s12.json being checked, "s12.json: keys[3].row: ..." becomes "keys[3].row:
            // ...", while "base.json: keys[3].row: ..." keeps its name. The 2 is the colon and the
            // space.
            if (text.rfind(name + ": ", 0) == 0) text.erase(0, name.size() + 2);
            out.push_back(readingFault(name, kDocument, text));
        }
        if (built.faultsLeftOut > 0) {
            out.push_back(readingFault(name, kDocument,
                                       std::to_string(built.faultsLeftOut) + " more faults"));
        }
        // The setup's rules run only on a build without faults. The second argument is empty
        // because overlong texts are looked for in the bytes of a setup file, which a document
        // does not have.
        if (built.faults.empty()) add(checkSetup(built.setup, {}, profile));
        return;
    }
    std::string bytes;
    std::string error;
    if (!readInput(fs, name, bytes, error)) {
        out.push_back(readingFault(name, kUnreadable, "not found or unreadable"));
        return;
    }
    // The byte count alone picks the generation, and the decoder needs it to read the bytes.
    const SetupGeneration generation = setupGenerationForSize(bytes.size());
    if (generation == SetupGeneration::none) {
        out.push_back(readingFault(
            name, kUnreadable, "not a setup file of 3864, 7360 or 21300 bytes, nor a document"));
        return;
    }
    // As the file holds it: the keypad rule would hide what a keypad drops.
    KeyboardSetup setup;
    // Both calls must come before the decoding, which fills this same object; afterwards they
    // would act on what was read from the file.
    setup.newSetup();
    setup.resetGrid();
    decodeSetupFile(setup, generation, bytes);
    // The overlong texts are taken from the raw bytes, not from the decoded setup.
    add(checkSetup(setup, overlongTexts(bytes), profile));
}

// Shared by the text output, the JSON and the rules in the help, so the three use the same words.
std::string severityWord(Severity s) {
    return s == Severity::error ? "error" : "warning";
}

// FILE:ROW,COL LEVEL: for a key's level, FILE:ROW,COL: for a key, FILE: stripeReader.KEY: for a
// stripe-reader key, FILE: for the setup.
std::string place(const FileFinding& f) {
    // Row 0 means that no key is concerned, and level 0 that the key as a whole is. Row 3, column
    // 5 of a.kbd gives "a.kbd:3,5:" without a level. A row takes precedence over a stripe-reader
    // key.
    const CheckFinding& c = f.finding;
    if (c.row > 0) {
        std::string at = f.file + ":" + std::to_string(c.row) + "," + std::to_string(c.column);
        if (c.level > 0) at += " " + std::string(levelName(static_cast<KeyLevel>(c.level)));
        return at + ":";
    }
    if (!c.stripeKey.empty()) return f.file + ": stripeReader." + std::string(c.stripeKey) + ":";
    return f.file + ":";
}

nlohmann::json findingJson(const FileFinding& f) {
    const CheckFinding& c = f.finding;
    // A function's arguments are evaluated whether or not they are used, so levelName runs even
    // for a finding without a level. That is why level 0 is replaced by 1 below before the cast;
    // the name it yields is dropped for null.
    const auto orNull = [](bool given, nlohmann::json v) { return given ? v : nullptr; };
    // The fields are present in every finding, null where they do not apply, so a reader need not
    // test for missing ones. The message must be UTF-8 by now because dump() throws on invalid
    // UTF-8.
    return {
        {"file", f.file},
        {"row", orNull(c.row > 0, c.row)},
        {"column", orNull(c.row > 0, c.column)},
        {"level", orNull(c.level > 0,
                         std::string(levelName(static_cast<KeyLevel>(c.level > 0 ? c.level : 1))))},
        {"stripeKey", orNull(!c.stripeKey.empty(), std::string(c.stripeKey))},
        {"severity", severityWord(c.severity)},
        {"message", cp437::toUtf8(c.text)},
        {"rule", std::string(c.rule)}};
}

// The profile is read before any setup, so a bad one ends the run with the usage code and no
// findings. Findings are then gathered from all setups before the first is written.
int runCheck(FileSystem& fs, const CheckOptions& o) {
    CheckProfile profile;
    if (!o.profile.empty()) {
        std::string text;
        std::string error;
        if (!readInput(fs, o.profile, text, error)) {
            std::cerr << "kbdtool: " << error << "\n";
            return kExitUsage;
        }
        std::vector<std::string> errors;
        if (!readCheckProfile(text, profile, errors)) {
            for (const std::string& e : errors)
                std::cerr << "kbdtool: " << o.profile << ": " << e << "\n";
            std::cerr << "kbdtool: " << o.profile << ": not a profile\n";
            return kExitUsage;
        }
    }
    std::vector<FileFinding> findings;
    // A null pointer tells checkSetup that there is no profile. This differs from an empty profile
    // document, for which the pointer is still passed.
    for (const std::string& name : o.setups)
        checkOne(fs, name, o.profile.empty() ? nullptr : &profile, findings);
    bool errors = false;
    // Made an array at once so that a run without findings writes [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const FileFinding& f : findings) {
        // Warnings never set this, so a run with warnings alone still returns kExitOk.
        errors = errors || f.finding.severity == Severity::error;
        if (o.json) {
            list.push_back(findingJson(f));
        } else {
            std::cout << place(f) << " " << severityWord(f.finding.severity) << ": "
                      << cp437::toUtf8(f.finding.text) << " [" << f.finding.rule << "]\n";
        }
    }
    if (o.json) std::cout << list.dump(2) << "\n";
    return errors ? kExitFailure : kExitOk;
}

// Built from checkRules(), so the help follows the rule table without a second list to maintain.
std::string rulesText() {
    std::string text = "Rules (error or warning):\n";
    for (const CheckRule& r : checkRules()) {
        text += "  " + std::string(r.name) + " (" + severityWord(r.severity) +
                "): " + cp437::toUtf8(r.finds) + "\n";
    }
    return text;
}

}  // namespace

Command addCheckCommand(CLI::App& app, FileSystem& fs) {
    // The parser writes into these fields after this function has returned, and the action reads
    // them later still. The action's copy of the shared pointer keeps them alive; fs is held by
    // reference and must outlive the command.
    auto o = std::make_shared<CheckOptions>();
    auto* cmd = app.add_subcommand(
        "check",
        "Find what would go wrong when setups are programmed or used (exit 0 no error, 1 errors, "
        "2 usage)");
    cmd->add_option("setup", o->setups,
                    "Setup files (any generation) or documents, each checked on its own")
        ->required();
    cmd->add_option("--profile", o->profile,
                    "JSON document of what the program reading the keyboard needs (trailer, "
                    "track 1, sentinels, card field length, required keys)");
    cmd->add_flag("--json", o->json, "Write the findings as a JSON list");
    cmd->footer(rulesText());
    return {cmd, [&fs, o] { return runCheck(fs, *o); }};
}

}  // namespace talvo::kbdtool
