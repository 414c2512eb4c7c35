// kbdtool import: merge a keys file into a setup and write the result.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_file.h"
#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/keys_file_import.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

struct ImportOptions {
    std::string inFile;
    std::string keysFile;
    std::string outFile;
};

// Merges in memory and writes last: the setup is read, then the keys file is laid over it line by
// line, and the output is touched only when no line was bad.
int runImport(FileSystem& fs, const ImportOptions& o) {
    KeyboardSetup setup;
    std::string error;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    // Documents are read the way the other subcommands read them, with a list of errors; other
    // files go through readSetup, which gives a single message.
    if (isDocumentFile(fs, o.inFile)) {
        if (!readSetups(fs, {o.inFile}, setup, errors, leftOut)) return failAll(errors, leftOut);
    } else if (!readSetup(fs, o.inFile, setup, true, error)) {
        return fail(error);
    }
    // The file name is converted to code page 437 for the file system, while messages keep the
    // name as it was typed.
    const auto reader = TextLineReader::open(fs, cp437::fromUtf8(o.keysFile));
    if (!reader) return fail(o.keysFile + ": Error reading keys input file.");
    int bad = 0;
    // The error handler never stops the merge; the lines it counted decide.
    (void)mergeKeysLines(
        setup, [&] { return reader->next(); },
        [&](int line, std::string_view what) {
            std::cerr << o.keysFile << ":" << line << ": " << toTerminal(keysErrorWords(what))
                      << "\n";
            // Returning true keeps the merge going, so one run reports every bad line: three bad
            // lines give three messages and bad is 3.
            ++bad;
            return true;
        },
        [&](int line, std::string_view what) {
            // Warnings are printed but not counted, so a keys file that has only warnings is still
            // merged and written.
            std::cerr << o.keysFile << ":" << line
                      << ": warning: " << toTerminal(keysErrorWords(what)) << "\n";
        });
    // By now the setup may hold the good lines of a file that also had bad ones; leaving here
    // keeps such a half-merged setup off the disk.
    if (bad > 0) return fail("errors found in keys definition input file; nothing written");
    // The true stands where convert passes its --force flag, so an existing output file is
    // replaced without asking.
    if (!writeSetup(fs, o.outFile, setup, true, error)) return fail(error);
    return kExitOk;
}

}  // namespace

Command addImportCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<ImportOptions>();
    auto* cmd = app.add_subcommand(
        "import", "Merge a keys file into a setup and write the result in the current format");
    cmd->add_option("in", o->inFile, "Setup file to start from (missing: a new setup)")->required();
    cmd->add_option("keys", o->keysFile, "Keys file, UTF-8 or code page 437")->required();
    cmd->add_option("out", o->outFile, "Setup file to write")->required();
    return {cmd, [&fs, o] { return runImport(fs, *o); }};
}

}  // namespace talvo::kbdtool
