/*
 * Carries one run of the program from its parameters to an exit code. The setup and options are
 * reset, filled from the command line, and the setup file is loaded before a keys file is merged
 * over it. The path then splits into the keyboard check, the interactive application or
 * programming from the console, with the upper parts reached through the callbacks in
 * StartupParts. The context holds the state between these steps, and ctx.ui points into the
 * application object, so it must be cleared when that object goes.
 */
#include "core/startup.h"

#include "core/command_line.h"
#include "core/last_file.h"
#include "core/messages.h"
#include "core/setup_load_save.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace talvo {
namespace {

void threeLines(Context& ctx, std::string_view middle) {
    Console& con = ctx.console();
    con.newLine();
    con.writeLine(middle);
    con.newLine();
}

int batchProgramming(Context& ctx, const StartupParts& parts) {
    Console& con = ctx.console();
    const bool talk = !ctx.options.quietMode;
    if (talk) con.writeLine("Setup file is " + ctx.setup.setupFileName.str());
    ctx.options.portFromCommandLine = true;
    // The type looks up the traits here and picks the sequence in programKeyboard, so it has to be
    // in range before either use.
    ctx.setup.clampKeyboardType();
    const KeyboardTypeTraits& type = keyboardTypeTraits(ctx.setup.options.keyboardType);
    // A type with no programming goes straight to the closing message and still ends with 0.
    if (type.programming != Programming::none) {
        if (talk) {
            con.writeLine(type.batchLine);
            con.writeLine("Using " + linkName(ctx.options.linkPort) + ":");
            con.newLine();
        }
        if (parts.programKeyboard) {
            parts.programKeyboard(ctx);
        } else {
            reportError(ctx, ErrorCode::ownText,
                        "Programming this keyboard type is not available.");
        }
    }
    if (talk) threeLines(ctx, "Programming ok.");
    return 0;
}

// --check: the setup is loaded (and a keys file merged) as a batch run loads it, with its
// console messages, and nothing is remembered in LASTFILE.DAT; then the check runs.
int checkKeyboard(Context& ctx, const StartupParts& parts) {
    ctx.options.batchMode = true;
    resolveSetupFileName(ctx, false);
    LoadOutcome loaded = loadSetup(ctx, WithDialog::no);
    if (!ctx.options.keysFileName.empty()) {
        if (!parts.importKeysFile || !parts.importKeysFile(ctx)) {
            if (!ctx.options.quietMode)
                threeLines(ctx, "Errors found in keys definition input file !!");
            beep(ctx, 300, 300);
            return 1;
        }
        // A merged keys file counts as a loaded setup even when the setup file itself could not be
        // read, so the test below lets it pass.
        loaded = LoadOutcome::loaded;
    }
    if (loaded != LoadOutcome::loaded) {
        if (!ctx.options.quietMode) threeLines(ctx, "Setup file not found or file read error !!");
        beep(ctx, 300, 300);
        return 1;
    }
    // Batch mode was on for the loading only; the check runs with it off.
    ctx.options.batchMode = false;
    return parts.runCheck ? parts.runCheck(ctx) : 1;
}

int run(Context& ctx, const std::vector<std::string>& parameters, const StartupParts& parts) {
    // Whatever the parser writes to is reset first, so nothing of an earlier run in the same
    // context remains.
    ctx.setup.newSetup();
    ctx.options = RunOptions{};
    ctx.setup.setupFileName.clear();
    switch (parseCommandLine(parameters, ctx.options, ctx.setup.setupFileName)) {
        case CommandLineAction::showUsage:
            printUsage(ctx);
            return 0;
        case CommandLineAction::showVersion:
            ctx.console().writeLine(kBannerTitle);
            return 0;
        case CommandLineAction::run:
            break;
    }
    if (ctx.options.checkMode) return checkKeyboard(ctx, parts);
    if (ctx.batchTalks()) {
        Console& con = ctx.console();
        con.newLine();
        con.writeLine(kBannerTitle);
        con.writeLine(kBannerRights);
        con.newLine();
    }
    resolveSetupFileName(ctx);

    // The application has to exist before the load, because the loader and the import show their
    // boxes through ctx.ui. In batch mode app stays null, which is how the code below tells the
    // two modes apart.
    std::unique_ptr<InteractiveApplication> app;
    if (!ctx.options.batchMode) {
        if (parts.createApplication) app = parts.createApplication(ctx);
        if (!app) return 1;
        ctx.ui = &app->ui();
    }
    LoadOutcome loaded = loadSetup(ctx, WithDialog::no);
    if (!ctx.options.keysFileName.empty()) {
        // A callback that is not set counts as a failed import.
        const bool imported = parts.importKeysFile && parts.importKeysFile(ctx);
        if (!imported) {
            if (app) {
                // The order matters: the status line is restored while the application lives, and
                // the pointer into it is cleared before it is destroyed.
                app->restoreStatusLine();
                ctx.ui = nullptr;
                app.reset();
                return 1;
            }
            if (!ctx.options.quietMode)
                threeLines(ctx, "Errors found in keys definition input file !!");
            beep(ctx, 300, 300);
            return 1;
        }
        loaded = LoadOutcome::loaded;
    }
    // The interactive run goes on whatever the load came to; only the batch path below looks at
    // the outcome.
    if (app) {
        app->refreshStatusLine();
        app->run();
        app->restoreStatusLine();
        ctx.ui = nullptr;
        app.reset();
        return 0;
    }
    if (loaded != LoadOutcome::loaded) {
        if (!ctx.options.quietMode) threeLines(ctx, "Setup file not found or file read error !!");
        beep(ctx, 300, 300);
        return 1;
    }
    return batchProgramming(ctx, parts);
}

}  // namespace

void printUsage(Context& ctx) {
    Console& con = ctx.console();
    con.clearScreen();
    for (const std::string& line : usageLines())
        con.writeLine(line);
}

int runTalvo(Context& ctx, const std::vector<std::string>& parameters, const StartupParts& parts) {
    try {
        return run(ctx, parameters, parts);
    } catch (const ProgramExit& e) {
        // Unwinding has already destroyed the application that run() owned, so the pointer must
        // not outlive this handler.
        ctx.ui = nullptr;
        return e.code;
    }
}

}  // namespace talvo
