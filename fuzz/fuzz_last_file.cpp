// Any bytes as LASTFILE.DAT: resolving the setup name never crashes, gives a name of at most
// 255 characters, and once written and read back the name stays what it is.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/context.h"
#include "core/last_file.h"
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
    static TextConsole console([](std::string_view) {}, false);
    if (!files.writeFile(kLastFileName, std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.files = &files;
    Context ctx(platform);
    auto resolve = [&] {
        ctx.setup.setupFileName.clear();
        resolveSetupFileName(ctx);  // reads the file, then writes it again
        const std::string name = ctx.setup.setupFileName.str();
        if (name.empty() || name.size() > 255) std::abort();
        return name;
    };
    resolve();
    const std::string second = resolve();
    if (resolve() != second) std::abort();
    return 0;
}
