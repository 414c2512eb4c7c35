// kbdtool diff: what differs between two setups, in keys-file form for the keys. Exit code 0
// when they hold the same, 1 when they differ, 2 on an error, as diff does.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/setup_diff.h"

namespace talvo::kbdtool {

namespace {

// Here 1 means a successful run that found differences, so errors need a code of their own.
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

struct DiffOptions {
    std::string oldFile;
    std::vector<std::string> newFiles;
};

// Loads both sides completely before comparing, so nothing reaches standard output when either
// side cannot be read.
int runDiff(FileSystem& fs, const DiffOptions& o) {
    KeyboardSetup before;
    KeyboardSetup after;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    // The || stops at the first failure: when the old setup cannot be read, the new files are not
    // tried and only the old one's errors are reported.
    if (!readSetups(fs, {o.oldFile}, before, errors, leftOut) ||
        !readSetups(fs, o.newFiles, after, errors, leftOut)) {
        // The exit code failAll returns is dropped on purpose; as a failure code it could be taken
        // for "they differ".
        failAll(errors, leftOut);
        return kExitTrouble;
    }
    const std::vector<std::string> lines = diffSetups(before, after);
    // Equal setups print nothing at all, not even the two header lines.
    if (lines.empty()) return kExitOk;
    std::cout << "--- " << joinedNames({o.oldFile}) << "\n+++ " << joinedNames(o.newFiles) << "\n";
    for (const std::string& line : lines)
        std::cout << toTerminal(line) << "\n";
    return kExitDifferent;
}

}  // namespace

Command addDiffCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<DiffOptions>();
    auto* cmd = app.add_subcommand(
        "diff",
        "Show what differs between two setups of any generation (exit 0 same, 1 differ, 2 error)");
    cmd->add_option("old", o->oldFile, "Setup file or document before")->required();
    // A vector, so several names may follow; together they are read into the one setup "after".
    cmd->add_option("new", o->newFiles,
                    "Setup file or documents after: a base and the overlays laid on it")
        ->required();
    return {cmd, [&fs, o] { return runDiff(fs, *o); }};
}

}  // namespace talvo::kbdtool
