// The test platform: virtual clock, captured console text, recording speaker, real files in a
// temporary folder, fixed environment; and a context over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/speaker.h"
#include "support/temp_dir.h"

namespace talvo::test {

class TestPlatform {
  public:
    explicit TestPlatform(bool terminalConsole = false);

    TempDir dir;
    VirtualClock clock;
    std::string output;  // everything the console wrote (UTF-8)
    TextConsole console;
    RecordingSpeaker speaker;
    std::unique_ptr<FileSystem> systemFiles;  // the system's own, in `dir`
    FileSystem& files;
    FixedEnvironment environment;

    Platform platform();
    // The console text as lines (the open line last, when there is one).
    std::vector<std::string> lines();
};

// A context on a test platform, batch mode by default, with a new setup.
struct TestContext {
    explicit TestContext(bool batch = true);
    TestPlatform tp;
    Context ctx;
};

}  // namespace talvo::test
