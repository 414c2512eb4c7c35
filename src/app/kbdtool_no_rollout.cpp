// kbdtool program and kbdtool ports where the build has no rollout of its own yet (Windows):
// both take their command lines and say so.
#include <iostream>

#include "kbdtool_rollout_commands.h"
#include "kbdtool_support.h"

namespace talvo::kbdtool {
namespace {

int notInThisBuild(const char* name) {
    std::cerr << "kbdtool: " << name
              << " is not in this build yet; program a keyboard with talvo SETUP /B /n\n";
    return kExitFailure;
}

}  // namespace

int runProgram(FileSystem&, const ProgramOptions&) {
    return notInThisBuild("program");
}

int runPorts(const PortsOptions&) {
    return notInThisBuild("ports");
}

}  // namespace talvo::kbdtool
