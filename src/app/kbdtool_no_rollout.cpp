// kbdtool program and kbdtool ports where the build has no rollout of its own yet (Windows):
// both are on the command line and say so.
#include <iostream>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"

namespace talvo::kbdtool {
namespace {

Command notInThisBuild(CLI::App& app, const char* name, const char* description) {
    auto* cmd = app.add_subcommand(name, description);
    cmd->allow_extras();
    return {cmd, [name] {
                std::cerr << "kbdtool: " << name
                          << " is not in this build yet; program a keyboard with talvo SETUP /B "
                             "/n\n";
                return kExitFailure;
            }};
}

}  // namespace

Command addProgramCommand(CLI::App& app, FileSystem&) {
    return notInThisBuild(app, "program", "Program keyboards with a setup (not in this build)");
}

Command addPortsCommand(CLI::App& app) {
    return notInThisBuild(app, "ports", "List the COM ports (not in this build)");
}

}  // namespace talvo::kbdtool
