// Any bytes as a setup file: loading must never crash, and whatever loads saves and loads back
// to the same file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/context.h"
#include "core/setup_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace {

const std::string& scratchDirectory() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/talvo-fuzz-XXXXXX";
        const char* d = ::mkdtemp(pattern);
        if (!d) std::abort();
        return std::string(d);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    static PosixFileSystem files(scratchDirectory());
    static VirtualClock clock;
    static std::string out;
    static TextConsole console([](std::string_view s) { out.assign(s); }, false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!files.writeFile("INPUT.KBD", bytes)) std::abort();

    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.files = &files;
    Context ctx(platform);
    ctx.options.batchMode = true;
    ctx.setup.newSetup();
    ctx.setup.setupFileName = "input.kbd";
    const auto result = loadSetup(ctx, false);
    if (result == cmdOK) {
        // What was loaded is stable: saved and loaded again, it saves to the same bytes.
        const std::string first = encodeSetupFile(ctx.setup);
        KeyboardSetup again;
        again.resetGrid();
        decodeSetupFile(again, 3, first);
        again.keypadMode = ctx.setup.keypadMode;
        again.applyKeypadRule();
        if (encodeSetupFile(again) != first) std::abort();
    }
    return 0;
}
