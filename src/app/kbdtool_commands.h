// The subcommands of kbdtool, one file each (kbdtool_<name>.cpp). A subcommand registers its
// options with the command line and hands back the function that runs it once the line is
// parsed; that function gives the exit code (kbdtool_support.h).
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

#include "platform/file_system.h"

namespace talvo::kbdtool {

struct Command {
    CLI::App* node;            // the subcommand on the command line; true once it was given
    std::function<int()> run;  // runs it after parsing
};

Command addShowCommand(CLI::App& app, FileSystem& fs);
Command addExportCommand(CLI::App& app, FileSystem& fs);
Command addImportCommand(CLI::App& app, FileSystem& fs);
Command addConvertCommand(CLI::App& app, FileSystem& fs);
Command addKeycodeCommand(CLI::App& app);
Command addImageCommand(CLI::App& app, FileSystem& fs);
Command addLegendsCommand(CLI::App& app, FileSystem& fs);
Command addDiffCommand(CLI::App& app, FileSystem& fs);
Command addBuildCommand(CLI::App& app, FileSystem& fs);
Command addCheckCommand(CLI::App& app, FileSystem& fs);
Command addProgramCommand(CLI::App& app, FileSystem& fs);
Command addPortsCommand(CLI::App& app);

}  // namespace talvo::kbdtool
