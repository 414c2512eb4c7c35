// kbdtool convert: any generation of setup file to the current one.
#include <memory>
#include <string>
#include <vector>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"

namespace talvo::kbdtool {

namespace {

// CLI11 fills these fields while it parses the command line; force stays false unless --force is
// given.
struct ConvertOptions {
    std::string inFile;
    std::string outFile;
    bool force = false;
};

int runConvert(FileSystem& fs, const ConvertOptions& o) {
    KeyboardSetup setup;
    std::string error;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, {o.inFile}, setup, errors, leftOut)) return failAll(errors, leftOut);
    // The output is written only after the whole input has been read, so a failed read leaves an
    // existing output file as it was. The force flag goes on to writeSetup, which reports any
    // refusal through error.
    if (!writeSetup(fs, o.outFile, setup, o.force, error)) return fail(error);
    return kExitOk;
}

}  // namespace

Command addConvertCommand(CLI::App& app, FileSystem& fs) {
    // Shared, because parsing fills the options after this function has returned and the run
    // function reads them later still.
    auto o = std::make_shared<ConvertOptions>();
    auto* cmd =
        app.add_subcommand("convert", "Read a setup of any generation, write the current one");
    cmd->add_option("in", o->inFile, "Setup file to read")->required();
    cmd->add_option("out", o->outFile, "Setup file to write")->required();
    cmd->add_flag("--force", o->force, "Replace the output file when it exists");
    return {cmd, [&fs, o] { return runConvert(fs, *o); }};
}

}  // namespace talvo::kbdtool
