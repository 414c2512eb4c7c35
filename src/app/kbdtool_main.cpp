// kbdtool: text tools on TALVO setups for people and scripts, and programming many keyboards. Each
// subcommand lives in a file of its own (kbdtool_commands.h). Exit codes: 0 success, 1 failure, 2
// usage.
#include <algorithm>
#include <vector>

#include <CLI/CLI.hpp>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "platform/file_system.h"
#include "platform/system_services.h"

int main(int argc, char** argv) {
    using namespace talvo;
    using namespace talvo::kbdtool;
    prepareProcess(false);  // a write past the file-size limit is reported as a failed write
    const auto files = makeSystemFileSystem();
    FileSystem& fs = *files;
    CLI::App app{"kbdtool - text tools on TALVO keyboard setups (*.KBD)", "kbdtool"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Help for every command");

    const std::vector<Command> commands = {
        addShowCommand(app, fs),    addExportCommand(app, fs),  addImportCommand(app, fs),
        addConvertCommand(app, fs), addKeycodeCommand(app),     addImageCommand(app, fs),
        addLegendsCommand(app, fs), addDiffCommand(app, fs),    addBuildCommand(app, fs),
        addCheckCommand(app, fs),   addProgramCommand(app, fs), addPortsCommand(app),
    };

    try {
        std::vector<std::string> arguments = commandLineParameters(argc, argv);
        std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
        app.parse(std::move(arguments));
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    }
    for (const Command& c : commands)
        if (*c.node) return c.run();
    return kExitUsage;
}
