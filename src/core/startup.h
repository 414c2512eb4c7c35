// The program's start-up and batch flow: command line, last file, loading, the keys-file
// import, then either programming from the console or the interactive application.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"

namespace talvo {

// The interactive application, as the start-up sees it.
class InteractiveApplication {
  public:
    virtual ~InteractiveApplication() = default;
    // The message boxes and dialogs that the loader and the import show.
    virtual UiServices& ui() = 0;
    // Shows the status-line title for the loaded setup.
    virtual void refreshStatusLine() = 0;
    // Waits 250 ms, posts Define layout and runs the event loop until the user quits.
    virtual void run() = 0;
    // Puts the status line's own title text back, before the application is destroyed.
    virtual void restoreStatusLine() = 0;
};

// The parts above the core that the start-up reaches.
struct StartupParts {
    // Merges the keys file named by /I=; false when it failed or was stopped.
    std::function<bool(Context&)> importKeysFile;
    // Runs the programming sequence of the setup's (clamped) keyboard type 0, 1, 2, 4 or 5.
    std::function<void(Context&)> programKeyboard;
    // Creates the interactive application; null when there is none (the run ends with 1).
    std::function<std::unique_ptr<InteractiveApplication>(Context&)> createApplication;
    // Checks the programmed keyboard against the loaded setup (--check); the exit code.
    std::function<int(Context&)> runCheck;
};

// Runs the program on CP437 parameters; returns the exit code (a batch error ends it through
// ProgramExit, which this function turns into its code too).
int runTalvo(Context& ctx, const std::vector<std::string>& parameters, const StartupParts& parts);

// Prints the usage text (the console is cleared first).
void printUsage(Context& ctx);

}  // namespace talvo
