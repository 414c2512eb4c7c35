// kbdtool show: a setup as text or JSON, or as JSON only what differs from a base (an overlay).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/setup_file.h"
#include "document_chain.h"
#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/setup_text.h"
#include "setup_json.h"
#include "setup_overlay.h"
#include "setup_schema.h"

namespace talvo::kbdtool {

namespace {

// A non-empty base selects the overlay output; the command line accepts --base only together with
// --json.
struct ShowOptions {
    std::vector<std::string> setups;
    std::vector<std::string> base;
    bool json = false;
};

// Whether the base's documents with the overlay laid on them build exactly `setup`.
bool rebuilds(const DocumentChain& base, const nlohmann::json& overlay,
              const KeyboardSetup& setup) {
    // This document was not parsed from text, so readable is set by hand. The list below holds
    // plain pointers to it and to the base's documents, which is enough because all of them
    // outlive the build.
    ParsedDocument laid;
    laid.document = overlay;
    laid.readable = true;
    std::vector<const ParsedDocument*> documents;
    for (const ChainDocument* d : base.documents())
        documents.push_back(d->parsed.get());
    // The overlay goes last, since each document is laid on those before it.
    documents.push_back(&laid);
    const SetupFromDocuments built = buildFromDocuments(documents);
    // The two setups are compared as encoded setup files, byte for byte, so a difference counts
    // when the file format can hold it. Any fault in the build also counts as a failure.
    return built.faults.empty() && encodeSetupFile(built.setup) == encodeSetupFile(setup);
}

// Every key the base or the setup gives, started afresh: what the base leaves that the fields
// cannot say (a key beside a keypad, text read in another language) is then gone.
nlohmann::json wholeOverlay(const KeyboardSetup& base, const KeyboardSetup& setup) {
    nlohmann::json overlay = setupToJson(setup);
    // These two names are there for a reader of the JSON, so the overlay leaves them out.
    for (const char* informative : {"typeName", "languageName"})
        overlay["keyboard"].erase(informative);
    const nlohmann::json fromBase = setupToJson(base);
    // One slot more than there are keys, so that a key number can be used as the index without
    // subtracting one.
    std::vector<bool> listed(kKeyCount + 1, false);
    for (auto& k : overlay["keys"]) {
        k["clear"] = true;
        listed[static_cast<std::size_t>(keyNumber(k["row"], k["column"]))] = true;
    }
    // A key that only the base has needs an entry too, or it would survive. If the base defines
    // keys 1 and 2 and the setup keys 2 and 3, then 2 and 3 are listed in full with clear, and 1
    // is added with nothing but its place and clear.
    for (const auto& k : fromBase["keys"]) {
        const int n = keyNumber(k["row"], k["column"]);
        if (!listed[static_cast<std::size_t>(n)]) {
            overlay["keys"].push_back(
                {{"row", k["row"]}, {"column", k["column"]}, {"clear", true}});
        }
    }
    return overlay;
}

// Prints an overlay only after proving that it gives the setup back. The base is built first, the
// short overlay of differences is tried next, then the whole one, and if that fails too the
// command ends with an error and no JSON.
int runOverlay(FileSystem& fs, const ShowOptions& o, const KeyboardSetup& setup) {
    DocumentLibrary library(documentReader(fs));
    DocumentChain base(library);
    for (const std::string& name : o.base) {
        if (!base.add(name)) return failAll(base.errors());
    }
    const SetupFromDocuments built = base.build();
    if (!built.faults.empty()) {
        std::vector<std::string> errors;
        for (const DocumentFault& f : built.faults)
            errors.push_back(faultText(base, f));
        return failAll(errors, built.faultsLeftOut);
    }
    // The short form can miss what the base leaves behind in ways its fields cannot express, so it
    // is tested rather than assumed. When it passes, the second test below repeats the same
    // comparison with the same result.
    nlohmann::json overlay = overlayJson(built.setup, setup);
    if (!rebuilds(base, overlay, setup)) overlay = wholeOverlay(built.setup, setup);
    if (!rebuilds(base, overlay, setup)) {
        return fail(joinedNames(o.setups) + ": cannot be written as an overlay of " +
                    joinedNames(o.base));
    }
    overlay["$schema"] = std::string(kSetupSchemaId);
    overlay["version"] = kSetupDocumentVersion;
    std::cout << overlay.dump(2) << "\n";
    return kExitOk;
}

int runShow(FileSystem& fs, const ShowOptions& o) {
    KeyboardSetup setup;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, o.setups, setup, errors, leftOut)) return failAll(errors, leftOut);
    // Several names count as a document without looking at the files. The first element exists
    // because the command line requires a setup.
    const bool document = o.setups.size() > 1 || isDocumentFile(fs, o.setups[0]);
    const std::string name = joinedNames(o.setups);
    // The loaded format is consulted only for a single setup file; a setup built from documents is
    // called "document" instead.
    const std::string format = document ? "document" : formatName(setup.loadedFormat);
    if (!o.base.empty()) return runOverlay(fs, o, setup);
    if (o.json) {
        auto j = setupToJson(setup);
        j["file"] = name;
        j["format"] = format;
        j["$schema"] = std::string(kSetupSchemaId);
        std::cout << j.dump(2) << "\n";
    } else {
        std::cout << "setup             " << name << " (" << format << " format)\n";
        // The description is CP437 text, so each line is converted for the terminal, while the
        // name above is already UTF-8.
        for (const auto& line : describeSetup(setup))
            std::cout << toTerminal(line) << "\n";
    }
    return kExitOk;
}

}  // namespace

Command addShowCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<ShowOptions>();
    auto* cmd =
        app.add_subcommand("show", "Show a setup: options, stripe reader, every defined key");
    cmd->add_option("setup", o->setups,
                    "Setup file (any generation), or documents: a base and the overlays laid on "
                    "it")
        ->required();
    auto* json = cmd->add_flag("--json", o->json,
                               "Write the JSON document that build reads (docs/setup.schema.json)");
    // With expected(1) each --base takes a single name, so a setup name that follows it is not
    // swallowed as another base.
    cmd->add_option("--base", o->base,
                    "With --json, write only what differs from this base (a document or setup "
                    "file; again for its overlays): the overlay that build lays on the base to "
                    "give the setup back")
        ->expected(1)
        ->needs(json);
    return {cmd, [&fs, o] { return runShow(fs, *o); }};
}

}  // namespace talvo::kbdtool
