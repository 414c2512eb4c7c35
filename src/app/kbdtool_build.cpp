// kbdtool build: a current-generation setup from the JSON document that `show --json` prints.
#include <iostream>
#include <memory>
#include <string>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "setup_document.h"

namespace talvo::kbdtool {

namespace {

struct BuildOptions {
    std::string document;
    std::string outFile;
    bool force = false;
};

int runBuild(FileSystem& fs, const BuildOptions& o) {
    std::string text;
    std::string error;
    if (!readInput(fs, o.document, text, error)) return fail(error);
    const SetupFromJson built = readSetupDocument(text);
    if (!built.errors.empty()) {
        const std::string source = o.document == "-" ? "standard input" : o.document;
        for (const std::string& e : built.errors)
            std::cerr << "kbdtool: " << source << ": " << e << "\n";
        if (built.errorsLeftOut > 0) {
            std::cerr << "kbdtool: " << source << ": " << built.errorsLeftOut
                      << (built.errorsLeftOut == 1 ? " more fault" : " more faults") << "\n";
        }
        return fail("nothing written");
    }
    if (!writeSetup(fs, o.outFile, built.setup, o.force, error)) return fail(error);
    return kExitOk;
}

}  // namespace

Command addBuildCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<BuildOptions>();
    auto* cmd = app.add_subcommand(
        "build", "Write a setup from its JSON document (as show --json prints it)");
    cmd->add_option("document", o->document, "JSON document, - for standard input")->required();
    cmd->add_option("-o,--output", o->outFile, "Setup file to write")->required();
    cmd->add_flag("--force", o->force, "Replace the output file when it exists");
    return {cmd, [&fs, o] { return runBuild(fs, *o); }};
}

}  // namespace talvo::kbdtool
