/*
 * Declares the two subcommands with CLI11 and pairs each with the function that runs it. Each
 * builder makes an options struct, binds the command line to its fields and returns the command
 * with a lambda that passes the struct on. Parsing fills the fields, so the lambda must be called
 * after it. Ranges and exclusions are enforced during parsing, and the runs rely on them.
 */
#include "kbdtool_rollout_commands.h"

namespace talvo::kbdtool {

Command addProgramCommand(CLI::App& app, FileSystem& fs) {
    // CLI11 keeps references to these fields after this function returns; the lambda's copy of the
    // pointer keeps them alive.
    auto o = std::make_shared<ProgramOptions>();
    auto* cmd = app.add_subcommand(
        "program",
        "Program keyboards with a setup: through several ports at once, unit after unit, with a "
        "record of every unit");
    cmd->add_option("setup", o->setupFile, "Setup file (any generation) or document")->required();
    cmd->add_option("--port", o->ports,
                    "COM1 to COMn (TALVO_COMn), KBD (alone) or a device path; repeat for ports at "
                    "once")
        ->required()
        ->option_text("PORT");
    auto* units = cmd->add_option("--units", o->units,
                                  "Keyboards to program on each port, one after another "
                                  "(default 1)")
                      ->check(CLI::Range(1, 1000000))
                      ->option_text("N");
    cmd->add_flag("--repeat", o->repeat, "Program keyboard after keyboard until interrupted")
        ->excludes(units);
    cmd->add_option("--report", o->report,
                    "Append a record of every unit to FILE.csv (CSV) or FILE.jsonl (JSON Lines)")
        ->option_text("FILE");
    // The upper limit of 3600 also keeps the value within the 16-bit field that runProgram casts
    // it to.
    cmd->add_option("--wait", o->waitSeconds,
                    "Keyboard interface: seconds to wait for program mode (default 15)")
        ->check(CLI::Range(1, 3600))
        ->option_text("SEC");
    return {cmd, [&fs, o] { return runProgram(fs, *o); }};
}

Command addPortsCommand(CLI::App& app) {
    auto o = std::make_shared<PortsOptions>();
    auto* cmd = app.add_subcommand(
        "ports", "List the COM ports: the device each one is and whether it can be used");
    cmd->add_flag("--probe", o->probe,
                  "Ask the keyboard on each usable port for its ROM version (sends only the "
                  "version query)");
    cmd->add_flag("--json", o->json, "Write the list as JSON, one object per port");
    return {cmd, [o] { return runPorts(*o); }};
}

}  // namespace talvo::kbdtool
