// kbdtool show: a setup as text or JSON.
#include <iostream>
#include <memory>
#include <string>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/setup_text.h"
#include "setup_json.h"
#include "setup_schema.h"

namespace talvo::kbdtool {

namespace {

struct ShowOptions {
    std::string setupFile;
    bool json = false;
};

int runShow(FileSystem& fs, const ShowOptions& o) {
    KeyboardSetup setup;
    std::string error;
    if (!readSetup(fs, o.setupFile, setup, false, error)) return fail(error);
    if (o.json) {
        auto j = setupToJson(setup);
        j["file"] = o.setupFile;
        j["format"] = formatName(setup.loadedFormat);
        j["$schema"] = std::string(kSetupSchemaId);
        std::cout << j.dump(2) << "\n";
    } else {
        std::cout << "setup             " << o.setupFile << " (" << formatName(setup.loadedFormat)
                  << " format)\n";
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
    cmd->add_option("setup", o->setupFile, "Setup file (any generation)")->required();
    cmd->add_flag("--json", o->json,
                  "Write the JSON document that build reads (docs/setup.schema.json)");
    return {cmd, [&fs, o] { return runShow(fs, *o); }};
}

}  // namespace talvo::kbdtool
