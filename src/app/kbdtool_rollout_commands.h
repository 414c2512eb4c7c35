// kbdtool program and kbdtool ports: their command lines, the same in every build, and the runs
// that serve them (kbdtool_program.cpp and kbdtool_ports.cpp).
#pragma once

#include <string>
#include <vector>

#include "kbdtool_commands.h"

namespace talvo::kbdtool {

struct ProgramOptions {
    std::string setupFile;
    std::vector<std::string> ports;
    int units = 1;
    bool repeat = false;
    std::string report;
    int waitSeconds = 15;
};

struct PortsOptions {
    bool probe = false;
    bool json = false;
};

int runProgram(FileSystem& fs, const ProgramOptions& o);
int runPorts(const PortsOptions& o);

}  // namespace talvo::kbdtool
