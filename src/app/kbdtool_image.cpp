// kbdtool image: what a keyboard type would receive, without a device.
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "link/image_dump.h"

namespace talvo::kbdtool {

namespace {

struct ImageOptions {
    std::string setupFile;
    // The value lies outside the 0 to 5 that --type accepts, so it cannot be confused with a type
    // given on the command line.
    int type = -1;  // -1: the setup's own
};

int runImage(FileSystem& fs, const ImageOptions& o) {
    KeyboardSetup setup;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, {o.setupFile}, setup, errors, leftOut)) return failAll(errors, leftOut);
    // Without --type the one-argument form takes the type from the setup; with, say, --type 3 the
    // number becomes a keyboard type that overrides it.
    const ImageDump dump =
        o.type < 0 ? dumpMemoryImage(setup)
                   : dumpMemoryImage(setup, keyboardTypeOf(static_cast<std::uint16_t>(o.type)));
    // The text is printed before the result is judged, so an image that overflows or is refused
    // can still be read; only the exit code tells the failure.
    std::cout << toTerminal(dump.text);
    return dump.overflow || dump.refused ? kExitFailure : kExitOk;
}

}  // namespace

Command addImageCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<ImageOptions>();
    auto* cmd = app.add_subcommand(
        "image",
        "Show what a keyboard would receive: the memory image or the frames, without a device");
    cmd->add_option("setup", o->setupFile, "Setup file (any generation)")->required();
    // The range check runs on values given on the command line, not on the default, which is why
    // -1 gets through.
    cmd->add_option("--type", o->type, "Keyboard type 0 to 5 (default: the setup's own)")
        ->check(CLI::Range(0, 5));
    return {cmd, [&fs, o] { return runImage(fs, *o); }};
}

}  // namespace talvo::kbdtool
