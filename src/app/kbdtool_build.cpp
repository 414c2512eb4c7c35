// kbdtool build: a current-generation setup from the JSON document that `show --json` prints,
// from a base and the overlays laid on it, or one setup per overlay (--each).
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/setup_file.h"
#include "core/strings.h"
#include "document_chain.h"
#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

struct BuildOptions {
    std::vector<std::string> documents;
    std::vector<std::string> each;
    std::string out;
    bool force = false;
};

// "kbdtool: text", named by the overlay it is for when it does not begin with its name.
void report(const std::string& overlay, const std::string& text) {
    const bool named = overlay.empty() || text.rfind(overlay + ": ", 0) == 0;
    std::cerr << "kbdtool: " << (named ? "" : overlay + ": ") << text << "\n";
}

// The faults of a build, each "kbdtool: document: place: message", then how many more.
void reportFaults(const DocumentChain& chain, const SetupFromDocuments& built,
                  const std::string& overlay) {
    for (const DocumentFault& f : built.faults)
        report(overlay, faultText(chain, f));
    if (built.faultsLeftOut > 0) {
        report(overlay, std::to_string(built.faultsLeftOut) +
                            (built.faultsLeftOut == 1 ? " more fault" : " more faults"));
    }
}

void reportChain(const DocumentChain& chain, const std::string& overlay) {
    for (const std::string& e : chain.errors())
        report(overlay, e);
}

int runBuild(FileSystem& fs, const BuildOptions& o) {
    DocumentLibrary library(documentReader(fs));
    DocumentChain chain(library);
    for (const std::string& name : o.documents) {
        if (!chain.add(name)) {
            reportChain(chain, "");
            return fail("nothing written");
        }
    }
    const SetupFromDocuments built = chain.build();
    if (!built.faults.empty()) {
        reportFaults(chain, built, "");
        return fail("nothing written");
    }
    std::string error;
    if (!writeSetup(fs, o.out, built.setup, o.force, error)) return fail(error);
    return kExitOk;
}

// The setup file an overlay gives in the folder, by the program's name rules: its name without
// the extension, in upper case (the national letters of code page 437 too), with KBD
// (s12.json gives S12.KBD).
std::string setupNameFor(const std::string& overlay) {
    std::string name = justFileName(cp437::fromUtf8(overlay));
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return upperStr(name) + ".KBD";
}

int runEach(FileSystem& fs, const BuildOptions& o) {
    if (!fs.isDirectory(cp437::fromUtf8(o.out))) {
        std::cerr << "kbdtool: " << o.out << ": not a folder (--each writes a setup per overlay "
                  << "into a folder that exists)\n";
        return kExitUsage;
    }
    DocumentLibrary library(documentReader(fs));
    DocumentChain base(library);
    for (const std::string& name : o.documents) {
        if (!base.add(name)) {
            reportChain(base, "");
            return fail("nothing written");
        }
    }
    // The base alone must hold: its faults would be every overlay's.
    if (const SetupFromDocuments alone = base.build(); !alone.faults.empty()) {
        reportFaults(base, alone, "");
        return fail("nothing written");
    }
    std::map<std::string, std::string> named;  // setup file (upper case): the overlay giving it
    std::vector<FileToWrite> batch;
    std::vector<const std::string*> batchOverlays;  // the overlay of each file of the batch
    int failed = 0;
    for (const std::string& overlay : o.each) {
        const std::string file = setupNameFor(overlay);
        const std::string path = o.out + "/" + cp437::toUtf8(file);
        if (const auto [other, fresh] = named.emplace(file, overlay); !fresh) {
            report(overlay, "gives " + cp437::toUtf8(file) + " as " + other->second + " does; " +
                                path + " not written");
            ++failed;
            continue;
        }
        DocumentChain chain = base;
        SetupFromDocuments built;
        if (!chain.add(overlay)) {
            reportChain(chain, overlay);
        } else {
            built = chain.build();
            reportFaults(chain, built, overlay);
        }
        if (!chain.errors().empty() || !built.faults.empty()) {
            report(overlay, path + " not written");
            ++failed;
        } else if (!o.force && fs.openRead(cp437::fromUtf8(path))) {
            report(overlay, path + ": exists (use --force to replace it)");
            ++failed;
        } else {
            batch.push_back({cp437::fromUtf8(path), encodeSetupFile(built.setup)});
            batchOverlays.push_back(&overlay);
        }
    }
    // Written together: one flush to disk for all of them.
    const std::vector<WriteResult> written = fs.writeFiles(batch);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i]) continue;
        report(*batchOverlays[i], cp437::toUtf8(batch[i].name) +
                                      ": cannot be written: " + cp437::toUtf8(written[i].reason));
        ++failed;
    }
    if (failed > 0) {
        std::cerr << "kbdtool: " << failed << " of " << o.each.size() << " overlays not built\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

Command addBuildCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<BuildOptions>();
    auto* cmd = app.add_subcommand(
        "build",
        "Write a setup from its JSON document (as show --json prints it), or from a base and the "
        "overlays laid on it in order; with --each one setup per overlay");
    cmd->add_option("documents", o->documents,
                    "Documents, base first (- for standard input); a setup file stands for its "
                    "document")
        ->required();
    cmd->add_option("--each", o->each,
                    "Overlays, each laid on the documents alone, giving one setup each in the "
                    "folder -o names (s12.json gives S12.KBD)");
    cmd->add_option("-o,--output", o->out, "Setup file to write, or with --each the folder")
        ->required();
    cmd->add_flag("--force", o->force, "Replace output files that exist");
    return {cmd, [&fs, o] { return o->each.empty() ? runBuild(fs, *o) : runEach(fs, *o); }};
}

}  // namespace talvo::kbdtool
