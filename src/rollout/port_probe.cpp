#include "rollout/port_probe.h"

#include "core/context.h"
#include "link/keyboard_link.h"
#include "platform/console.h"
#include "rollout/watched_link.h"

namespace talvo {

std::optional<int> askRomVersion(SerialLine& line, Clock& clock) {
    TextConsole console([](std::string_view) {}, false);
    ComPorts ports([&line](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        return std::make_unique<BorrowedLine>(line);
    });
    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.serial = &ports;
    Context ctx(platform);
    ctx.options.batchMode = true;
    ctx.options.quietMode = true;
    ctx.options.portFromCommandLine = true;
    KeyboardLink link(ctx, nullptr);
    // False only where the port is no link at all (the keyboard interface where it cannot be).
    if (!link.selectLink()) return std::nullopt;
    link.queryRomVersion();
    return link.romVersion();
}

}  // namespace talvo
