// kbdtool export: the key definitions as keys-file lines that /I= imports back, or with
// --labels the legends of the key caps as a labels file for kbdtool legends.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/setup_text.h"
#include "legends/legend_labels.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

struct ExportOptions {
    std::string setupFile;
    std::string outFile;
    bool cp437Out = false;
    bool labels = false;
};

// The legends as labels-file lines (UTF-8); in code page 437 a line with a character it
// cannot hold (the × of a count) is a problem, as a definition the bracket form cannot write is.
KeysExport labelsExport(const KeyboardSetup& setup, bool cp437Out) {
    KeysExport ex;
    for (const std::string& line : labelsLines(setup)) {
        const std::string bytes = cp437Out ? cp437::fromUtf8(line) : line;
        if (cp437Out && cp437::toUtf8(bytes) != line) {
            ex.problems.push_back(line.substr(0, line.find(',', line.find(',') + 1)) +
                                  ": legend has characters code page 437 cannot hold");
        }
        ex.lines.push_back(bytes);
    }
    return ex;
}

int runExport(FileSystem& fs, const ExportOptions& o) {
    KeyboardSetup setup;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, {o.setupFile}, setup, errors, leftOut)) return failAll(errors, leftOut);
    const KeysExport ex = o.labels ? labelsExport(setup, o.cp437Out) : exportKeysLines(setup);
    std::string text;
    for (const auto& line : ex.lines)
        text += (o.cp437Out || o.labels ? line : toTerminal(line)) + "\r\n";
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
    cmd->add_flag("--labels", o->labels,
                  "Write the legends of the key caps instead, as a labels file (row,col,text"
                  "[,small text]) for kbdtool legends --labels");
    return {cmd, [&fs, o] { return runExport(fs, *o); }};
}

}  // namespace talvo::kbdtool
