/*
 * Joins the virtual clock, captured console, recording speaker and real files of a temporary
 * folder into one Platform for tests. The parts borrow from each other, so their declaration order
 * matters: the folder is made before the file system over it, and the clock before the speaker.
 */
#include "support/test_platform.h"

#include "platform/system_services.h"

namespace talvo::test {

// The console's callback holds `this`, so the object must stay at its address.
TestPlatform::TestPlatform(bool terminalConsole)
    : console([this](std::string_view s) { output += s; }, terminalConsole),
      speaker(clock),
      systemFiles(makeSystemFileSystem(dir.path())),
      files(*systemFiles) {}

// The result points into this object and is good only as long as it lives.
Platform TestPlatform::platform() {
    Platform p;
    p.clock = &clock;
    p.console = &console;
    p.speaker = &speaker;
    p.files = &files;
    p.environment = &environment;
    return p;
}

std::vector<std::string> TestPlatform::lines() {
    std::vector<std::string> out;
    std::string cur;
    for (char c : output) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// `tp` is declared before `ctx`, so the platform is complete when the context takes its pointers.
TestContext::TestContext(bool batch) : ctx(tp.platform()) {
    ctx.options.batchMode = batch;
    ctx.setup.newSetup();
}

}  // namespace talvo::test
