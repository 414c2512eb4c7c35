// The program-wide state: the one setup with its working values, the run options, the flags
// shared across subsystems, and the platform services. Created by main, passed by reference.
#pragma once

#include <cstdint>

#include "core/keyboard_setup.h"
#include "core/run_options.h"
#include "core/ui_services.h"
#include "platform/platform.h"

namespace talvo {

struct Context {
    explicit Context(const Platform& p) : platform(p) {}

    Platform platform;
    RunOptions options;
    KeyboardSetup setup;

    // Flags owned by single subsystems, read by others.
    bool linkTimedOut = false;         // a serial transfer timed out or the handshake failed
    bool awaitingProgramMode = false;  // the program-mode handshake is waiting
    bool layoutWindowOpen = false;     // the layout window exists

    // Interactive services; null in batch mode.
    UiServices* ui = nullptr;

    Clock& clock() const { return *platform.clock; }
    Console& console() const { return *platform.console; }
    FileSystem& files() const { return *platform.files; }
    // True when batch console text may be written.
    bool batchTalks() const { return options.batchMode && !options.quietMode; }
};

}  // namespace talvo
