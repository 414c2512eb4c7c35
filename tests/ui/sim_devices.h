// The simulated keyboard behind COM1 and behind the keyboard interface of a context, writing
// one transcript; and the batch run of a setup file against it, for comparison.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/startup.h"
#include "device/sim_options.h"
#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "link/program_keyboard.h"
#include "support/test_platform.h"

namespace talvo::test {

struct SimDevices {
    SimDevices(Context& ctx, VirtualClock& clock, std::string options = {})
        : clock_(clock), options_(std::move(options)) {
        ctx.platform.serial = &ports;
        ctx.platform.keyboard = &keyboard;
    }

    std::vector<std::string> transcript;
    bool serialOpened = false;

  private:
    std::unique_ptr<SimulatedKeyboard> make() {
        return std::make_unique<SimulatedKeyboard>(
            parseSimOptions(options_).options.value_or(SimOptions{}),
            [this](std::string_view l) { transcript.emplace_back(l); });
    }
    VirtualClock& clock_;
    std::string options_;

  public:
    ComPorts ports{[this](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        serialOpened = true;
        return std::make_unique<SimSerialLine>(make(), clock_);
    }};
    SimPcKeyboard keyboard{[this] { return make(); }, clock_};
};

// The transcript of `talvo X /B extra...` on setup file bytes `file`.
inline std::vector<std::string> batchTranscript(const std::string& file,
                                                std::vector<std::string> extra = {},
                                                const std::string& simOptions = {}) {
    TestContext b(true);
    SimDevices devices(b.ctx, b.tp.clock, simOptions);
    b.tp.dir.write("X.KBD", file);
    StartupParts parts;
    parts.programKeyboard = [](Context& c) { programKeyboard(c, nullptr); };
    std::vector<std::string> args{"X", "/B"};
    args.insert(args.end(), extra.begin(), extra.end());
    runTalvo(b.ctx, args, parts);
    return devices.transcript;
}

}  // namespace talvo::test
