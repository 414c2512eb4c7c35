// kbdtool export: the key definitions as keys-file lines that /I= imports back.
#include <iostream>
#include <memory>
#include <string>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/setup_text.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

struct ExportOptions {
    std::string setupFile;
    std::string outFile;
    bool cp437Out = false;
};

int runExport(FileSystem& fs, const ExportOptions& o) {
    KeyboardSetup setup;
    std::string error;
    if (!readSetup(fs, o.setupFile, setup, false, error)) return fail(error);
    const KeysExport ex = exportKeysLines(setup);
    std::string text;
    for (const auto& line : ex.lines)
        text += (o.cp437Out ? line : toTerminal(line)) + "\r\n";
    if (o.outFile.empty()) {
        std::cout << text;
    } else if (const WriteResult written = fs.writeFile(cp437::fromUtf8(o.outFile), text);
               !written) {
        return fail(o.outFile + ": cannot be written: " + cp437::toUtf8(written.reason));
    }
    for (const auto& p : ex.problems)
        std::cerr << "kbdtool: " << o.setupFile << ": key " << p << "\n";
    return ex.problems.empty() ? kExitOk : kExitFailure;
}

}  // namespace

Command addExportCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<ExportOptions>();
    auto* cmd = app.add_subcommand(
        "export",
        "Write the key definitions as keys-file lines (row,col,level,text) that /I= reads back");
    cmd->add_option("setup", o->setupFile, "Setup file (any generation)")->required();
    cmd->add_option("-o,--output", o->outFile, "Keys file to write (default: standard output)");
    cmd->add_flag("--cp437", o->cp437Out, "Write code page 437 bytes instead of UTF-8");
    return {cmd, [&fs, o] { return runExport(fs, *o); }};
}

}  // namespace talvo::kbdtool
